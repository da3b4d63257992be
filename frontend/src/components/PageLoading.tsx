export function PageLoading() {
  return (
    <div className="flex h-64 items-center justify-center gap-2">
      <span className="h-2 w-2 animate-pulse rounded-full bg-lime" />
      <span className="font-mono text-sm text-text-muted">loading</span>
    </div>
  );
}
