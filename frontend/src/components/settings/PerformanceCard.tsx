import { Zap } from 'lucide-react';
import { useInSight } from '../../hooks/useInSight';
import { useLocalStorage } from '../../hooks/useLocalStorage';
import { DEFAULT_PERF_GAME_VERSION, PERF_GAME_VERSIONS } from '../../lib/perfGameVersions';
import { SETTINGS_PERF_GAME_VERSION_KEY } from '../../lib/storageKeys';
import { PerfModTile } from './PerfModTile';
import { SettingsCard } from './SettingsCard';
import { usePerfMods } from './usePerfMods';

export function PerformanceCard() {
  const [gameVersion, setGameVersion] = useLocalStorage(SETTINGS_PERF_GAME_VERSION_KEY, DEFAULT_PERF_GAME_VERSION);
  const { statuses, loading, installing, error, clearError, installOne, installAll } = usePerfMods(gameVersion);
  const installedCount = statuses.filter((s) => s.installed).length;
  const anyMissing = statuses.some((s) => !s.installed);
  const busy = installing !== null;
  // Above the tiles: an install failing below the fold would otherwise go unseen.
  const errorRef = useInSight<HTMLDivElement>(error);

  return (
    <SettingsCard
      title="Performance Optimization"
      icon={Zap}
      iconStrokeWidth={2.5}
      gap="gap-6"
      aside={<span className="text-xs text-text-muted">{`${installedCount}/${statuses.length} installed`}</span>}
    >
      <div className="flex items-center gap-3">
        <label htmlFor="perf-game-version" className="text-xs font-medium text-text-muted">
          Game version:
        </label>
        <select
          id="perf-game-version"
          value={gameVersion}
          onChange={(e) => setGameVersion(e.target.value)}
          className="appearance-none rounded-lg border border-border bg-surface-elevated px-3 py-1.5 text-xs text-text-secondary focus:border-border-focus"
        >
          {PERF_GAME_VERSIONS.map((v) => (
            <option key={v} value={v}>
              {v}
            </option>
          ))}
        </select>
        {anyMissing && (
          <button
            type="button"
            onClick={installAll}
            disabled={busy}
            className="ml-auto rounded-full bg-lime px-4 py-1.5 text-xs font-bold text-black transition-colors enabled:hover:bg-lime-hover disabled:cursor-not-allowed disabled:opacity-40"
          >
            Install All
          </button>
        )}
      </div>

      {error && (
        <div ref={errorRef} role="alert" className="flex items-center justify-between gap-3 rounded-xl border border-red-500/20 bg-red-500/5 p-3">
          <span className="text-xs font-medium text-red-400">{error}</span>
          <button type="button" onClick={clearError} className="text-xs text-red-400 hover:text-red-300">
            Dismiss
          </button>
        </div>
      )}

      <div className="grid grid-cols-2 gap-3">
        {/* The placeholders' radius is marked important to win over the skeleton's own. */}
        {loading
          ? Array.from({ length: 6 }, (_, i) => <div key={i} data-testid="perf-skeleton" className="skeleton h-12 rounded-xl!" />)
          : statuses.map((s) => <PerfModTile key={s.slug} status={s} busy={busy} onInstall={installOne} />)}
      </div>
    </SettingsCard>
  );
}
