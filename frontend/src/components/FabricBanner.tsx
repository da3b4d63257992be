interface FabricBannerProps {
  onNavigate: (page: string) => void;
}

export function FabricBanner({ onNavigate }: FabricBannerProps) {
  return (
    <div className="flex w-full shrink-0 items-center justify-center gap-3 border-b border-amber-500/20 bg-amber-500/10 px-5 py-2.5 text-xs font-semibold text-amber-400">
      <span>Fabric loader not installed — Minecraft won't launch</span>
      <button
        type="button"
        onClick={() => onNavigate('settings')}
        className="rounded-full bg-amber-500/20 px-3 py-1 text-amber-300 hover:bg-amber-500/30"
      >
        Install in Settings
      </button>
    </div>
  );
}
