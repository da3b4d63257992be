interface RepairBannerProps {
  fixing: boolean;
  onFix: () => void;
}

export function RepairBanner({ fixing, onFix }: RepairBannerProps) {
  return (
    <div className="flex items-center gap-5 rounded-2xl border border-amber-500/20 bg-amber-500/5 p-5">
      <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-amber-500/10">
        <svg
          width="20"
          height="20"
          viewBox="0 0 24 24"
          fill="none"
          stroke="currentColor"
          strokeWidth="2"
          strokeLinecap="round"
          strokeLinejoin="round"
          className="text-amber-400"
          aria-hidden="true"
        >
          <circle cx="12" cy="12" r="10" />
          <line x1="12" y1="8" x2="12" y2="12" />
          <line x1="12" y1="16" x2="12.01" y2="16" />
        </svg>
      </div>
      <div className="min-w-0 flex-1">
        <div className="text-[14px] font-bold text-amber-400">Fabric API missing</div>
        <p className="mt-1 text-[12px] text-text-secondary">
          Kestrovane Engine is installed but its dependency (Fabric API) is missing. This will cause crashes.
        </p>
      </div>
      <button
        type="button"
        onClick={onFix}
        disabled={fixing}
        className="shrink-0 rounded-lg border border-amber-500/20 bg-amber-500/15 px-4 py-2 text-[12px] font-bold text-amber-400 transition-colors duration-200 hover:bg-amber-500/25 disabled:opacity-50"
      >
        {fixing ? 'Fixing...' : 'Fix now'}
      </button>
    </div>
  );
}
