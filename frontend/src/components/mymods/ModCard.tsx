import { Power, PowerOff, Trash2 } from 'lucide-react';
import { displayNameFromFilename, formatRelativeDate, formatSize, versionFromFilename } from '../../lib/modFilenames';
import type { ModInfo } from '../../lib/types';
import { Picture } from '../Picture';

interface ModCardProps {
  mod: ModInfo;
  thumbnailUrl: string | null;
  onToggle: () => void;
  onDelete: () => void;
}

export function ModCard({ mod, thumbnailUrl, onToggle, onDelete }: ModCardProps) {
  const name = displayNameFromFilename(mod.filename);
  const version = versionFromFilename(mod.filename);

  return (
    <div
      data-testid="mod-card"
      className={`card-surface group flex flex-col gap-4 rounded-2xl p-5 ${mod.enabled ? '' : 'opacity-60'}`}
    >
      <div className="relative flex aspect-square w-full items-center justify-center overflow-hidden rounded-xl bg-surface-elevated transition-colors duration-300 group-hover:bg-surface-hover">
        <Picture
          src={thumbnailUrl}
          alt={name}
          fallback={
            <div
              data-testid="letter-tile"
              className="flex h-16 w-16 items-center justify-center rounded-2xl bg-lime/15 text-[20px] font-bold text-white/90 shadow-lg"
            >
              {name.charAt(0).toUpperCase()}
            </div>
          }
        />
        {!mod.enabled && (
          <div className="absolute inset-0 flex items-center justify-center bg-black/40">
            <PowerOff size={20} className="text-white/40" />
          </div>
        )}
      </div>

      <div className="min-w-0">
        <div className={`truncate text-[14px] font-bold ${mod.enabled ? 'text-white' : 'text-text-muted'}`}>{name}</div>
        <div className="mt-1.5 flex items-center gap-2">
          {version && (
            <span className="rounded-md bg-lime-dim px-2 py-0.5 text-[10px] font-bold text-lime">v{version}</span>
          )}
          <span className="text-[10px] text-text-muted">{formatSize(mod.size)}</span>
        </div>
        <div className="mt-1 text-[10px] text-text-muted">{formatRelativeDate(mod.last_modified)}</div>
      </div>

      <div className="mt-auto flex items-center justify-between pt-2">
        {mod.enabled ? (
          <button
            type="button"
            onClick={onToggle}
            aria-label={`Turn off ${mod.filename}`}
            className="flex items-center gap-1.5 rounded-lg bg-lime-dim px-3 py-1.5 text-[12px] font-semibold text-lime transition-colors duration-200 hover:bg-lime hover:text-black"
          >
            <Power size={12} strokeWidth={2.5} />
            On
          </button>
        ) : (
          <button
            type="button"
            onClick={onToggle}
            aria-label={`Turn on ${mod.filename}`}
            className="flex items-center gap-1.5 rounded-lg bg-surface-elevated px-3 py-1.5 text-[12px] font-semibold text-text-muted transition-colors duration-200 hover:bg-surface-hover hover:text-white"
          >
            <PowerOff size={12} strokeWidth={2} />
            Off
          </button>
        )}
        <button
          type="button"
          onClick={onDelete}
          aria-label={`Delete ${mod.filename}`}
          className="rounded-lg p-2 text-text-muted opacity-0 transition-all duration-200 group-hover:opacity-100 hover:bg-red-500/10 hover:text-red-400 keyboard-focus:opacity-100"
        >
          <Trash2 size={14} />
        </button>
      </div>
    </div>
  );
}
