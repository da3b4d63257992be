import { Cpu, Download, MemoryStick, Settings2, Zap, type LucideIcon } from 'lucide-react';
import type { PerfModStatus } from '../../lib/types';

const ICONS: Record<string, LucideIcon> = {
  sodium: Cpu,
  lithium: Zap,
  modernfix: Zap,
  ferritecore: MemoryStick,
};

interface PerfModTileProps {
  status: PerfModStatus;
  /** Any install is running. */
  busy: boolean;
  onInstall: (slug: string) => void;
}

export function PerfModTile({ status, busy, onInstall }: PerfModTileProps) {
  const Icon = ICONS[status.slug] ?? Settings2;
  const { installed } = status;
  return (
    <div
      data-testid={`perf-tile-${status.slug}`}
      className={`flex items-center rounded-xl border px-4 py-3 ${
        installed ? 'border-lime/20 bg-lime-dim' : 'border-border bg-surface-elevated'
      }`}
    >
      <Icon size={15} className={`mr-3 shrink-0 ${installed ? 'text-lime' : 'text-text-muted'}`} aria-hidden />
      <span className={`truncate text-xs font-semibold ${installed ? 'text-lime' : 'text-white'}`}>{status.name}</span>
      {installed ? (
        <span className="ml-2 text-[9px] font-bold text-lime">INSTALLED</span>
      ) : (
        <button
          type="button"
          aria-label={`Install ${status.name}`}
          disabled={busy}
          onClick={() => onInstall(status.slug)}
          className="ml-auto rounded-lg bg-white/5 p-1.5 text-text-muted transition-colors enabled:hover:bg-lime enabled:hover:text-black disabled:cursor-not-allowed disabled:opacity-30"
        >
          <Download size={12} strokeWidth={2.5} aria-hidden />
        </button>
      )}
    </div>
  );
}
