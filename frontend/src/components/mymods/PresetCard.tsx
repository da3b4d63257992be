import { Download } from 'lucide-react';

interface PresetCardProps {
  installing: boolean;
  onInstall: () => void;
}

const META_LINE = ['v1.0.0', '·', '470 KB', '·', 'Fabric 1.21.4'];

export function PresetCard({ installing, onInstall }: PresetCardProps) {
  return (
    // The important mark lets the lime hover border win over the surface's own.
    <div className="card-surface-elevated flex items-center gap-5 rounded-2xl p-5 transition-colors duration-200 hover:border-lime/30!">
      <div className="h-20 w-20 shrink-0 overflow-hidden rounded-xl bg-surface">
        <img src="/kestrovane-preset.png" alt="Kestrovane Engine" className="h-full w-full object-cover" />
      </div>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <h2 className="text-[16px] font-bold text-white">Kestrovane Engine</h2>
          <span className="rounded-md bg-lime-dim px-2 py-0.5 text-[10px] font-bold text-lime">PRESET</span>
        </div>
        <p className="mt-1 line-clamp-2 text-[12px] text-text-secondary">
          Our own engine mod, loaded into the game as a Java agent at every launch. Includes Fabric API automatically.
        </p>
        <div className="mt-2 flex items-center gap-2 text-[10px] text-text-muted">
          {META_LINE.map((piece, i) => (
            <span key={i}>{piece}</span>
          ))}
        </div>
      </div>
      <button
        type="button"
        onClick={onInstall}
        disabled={installing}
        className="flex shrink-0 items-center gap-2 rounded-xl bg-lime px-5 py-2.5 text-[14px] font-bold text-black transition-all duration-200 hover:bg-lime-hover active:scale-[0.97] disabled:cursor-not-allowed disabled:opacity-50"
      >
        <Download size={15} strokeWidth={2} />
        {installing ? 'Installing...' : 'Install'}
      </button>
    </div>
  );
}
