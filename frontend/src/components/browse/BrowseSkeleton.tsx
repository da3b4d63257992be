export function BrowseSkeleton() {
  return (
    <>
      {[0, 1, 2, 3, 4, 5].map((i) => (
        <div key={i} data-testid="browse-placeholder" className="flex flex-col gap-4 rounded-2xl border border-border bg-surface p-5">
          <div className="skeleton aspect-square w-full" />
          <div className="skeleton h-4 w-3/4" />
          <div className="skeleton h-3 w-1/2" />
        </div>
      ))}
    </>
  );
}
