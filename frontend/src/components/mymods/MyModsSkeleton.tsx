export function MyModsSkeleton() {
  return (
    <div data-testid="my-mods-loading" className="flex flex-col gap-8 animate-fade-in">
      <div className="skeleton h-10 w-48" />
      <div className="skeleton h-12 w-full" />
      <div className="grid grid-cols-2 gap-5 lg:grid-cols-3 xl:grid-cols-4">
        {[0, 1, 2, 3].map((i) => (
          <div key={i} className="overflow-hidden rounded-2xl border border-border bg-surface">
            <div className="skeleton aspect-square w-full" />
            <div className="flex flex-col gap-3 p-4">
              <div className="skeleton h-4 w-3/4" />
              <div className="skeleton h-3 w-1/2" />
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
