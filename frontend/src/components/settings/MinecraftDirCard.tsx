import { ExternalLink, Folder } from 'lucide-react';
import { api } from '../../lib/api';
import { SettingsCard } from './SettingsCard';

export function MinecraftDirCard({ mcDir }: { mcDir: string }) {
  const open = () => {
    api.openMinecraftDir().catch(() => undefined);
  };
  return (
    <SettingsCard title="Minecraft directory" icon={Folder}>
      <div className="flex items-center gap-2">
        <div
          data-testid="mc-dir"
          title={mcDir || undefined}
          className="min-w-0 flex-1 truncate rounded-xl bg-surface-elevated px-4 py-3 font-mono text-sm text-text-secondary"
        >
          {mcDir || 'Not detected'}
        </div>
        <button
          type="button"
          aria-label="Open Minecraft directory"
          disabled={mcDir === ''}
          onClick={open}
          className="flex h-11 w-11 shrink-0 items-center justify-center rounded-xl bg-surface-elevated text-text-secondary transition-colors enabled:hover:bg-surface-hover enabled:hover:text-white disabled:cursor-not-allowed disabled:opacity-30"
        >
          <ExternalLink size={16} aria-hidden />
        </button>
      </div>
    </SettingsCard>
  );
}
