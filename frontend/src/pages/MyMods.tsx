import { useCallback, useEffect, useState } from 'react';
import { Box, Plus, Search } from 'lucide-react';
import { ErrorBanner } from '../components/mymods/ErrorBanner';
import { ModCard } from '../components/mymods/ModCard';
import { MyModsSkeleton } from '../components/mymods/MyModsSkeleton';
import { PresetCard } from '../components/mymods/PresetCard';
import { RepairBanner } from '../components/mymods/RepairBanner';
import { useJarFileDialog } from '../hooks/useJarFileDialog';
import { api, errorText } from '../lib/api';
import { displayNameFromFilename } from '../lib/modFilenames';
import { forgetModMeta, readModMeta, thumbnailFor, type ModMeta } from '../lib/modMeta';
import type { ModInfo } from '../lib/types';

/** The last part of a path, whichever separator it uses. */
function lastPathPart(path: string): string {
  return path.split(/[/\\]/).pop() ?? '';
}

export function MyMods() {
  const [mods, setMods] = useState<ModInfo[]>([]);
  const [meta, setMeta] = useState<ModMeta>({});
  const [presetInstalled, setPresetInstalled] = useState(false);
  const [installingPreset, setInstallingPreset] = useState(false);
  const [needsRepair, setNeedsRepair] = useState(false);
  const [loading, setLoading] = useState(true);
  const [filter, setFilter] = useState('');
  const [error, setError] = useState('');
  const chooseJar = useJarFileDialog();

  const loadMods = useCallback(async () => {
    try {
      setMods(await api.listInstalledMods());
      setError('');
    } catch (e) {
      console.error('Load mods error:', e);
      setError(`Failed to load mods: ${errorText(e)}`);
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void loadMods();
    const stored = readModMeta();
    if (stored !== null) setMeta(stored);
    api.checkPresetHealth().then(
      (health) => {
        setPresetInstalled(health.preset_installed);
        setNeedsRepair(health.needs_repair);
      },
      () => undefined,
    );
  }, [loadMods]);

  const addMod = async () => {
    try {
      const chosen = await chooseJar();
      if (typeof chosen !== 'string' || chosen === '') return;
      await api.installMod(chosen, lastPathPart(chosen) || 'mod.jar');
      await loadMods();
    } catch (e) {
      console.error('Install error:', e);
      setError(`Failed to install mod: ${errorText(e)}`);
    }
  };

  const toggle = async (filename: string) => {
    try {
      await api.toggleMod(filename);
      await loadMods();
    } catch (e) {
      console.error('Toggle error:', e);
      setError(`Failed to toggle ${filename}: ${errorText(e)}`);
    }
  };

  const remove = async (filename: string) => {
    try {
      await api.uninstallMod(filename);
    } catch (e) {
      console.error('Uninstall error:', e);
      setError(`Failed to uninstall ${filename}: ${errorText(e)}`);
      return;
    }
    const remaining = forgetModMeta(filename);
    if (remaining !== null) setMeta(remaining);
    await loadMods();
  };

  const installPreset = async () => {
    setInstallingPreset(true);
    setError('');
    try {
      await api.installPresetMod();
      setPresetInstalled(true);
      setNeedsRepair(false);
      await loadMods();
    } catch (e) {
      setError(`Failed to install Kestrovane Engine: ${errorText(e)}`);
    } finally {
      setInstallingPreset(false);
    }
  };

  if (loading) return <MyModsSkeleton />;

  const needle = filter.toLowerCase();
  const shown = mods.filter((m) => displayNameFromFilename(m.filename).toLowerCase().includes(needle));
  const activeCount = mods.filter((m) => m.enabled).length;

  return (
    <div className="flex flex-col gap-7 animate-fade-in">
      <div className="flex items-center justify-between">
        <div>
          <h1 className="text-[36px] font-extrabold tracking-tight text-white">My mods</h1>
          <p className="mt-2 text-[16px] text-text-secondary">
            {`${mods.length} installed · ${activeCount} active`}
          </p>
        </div>
        <button
          type="button"
          onClick={addMod}
          className="flex items-center gap-2.5 rounded-md bg-lime px-6 py-2.5 text-[14px] font-bold text-black transition-all duration-200 hover:bg-lime-hover active:scale-[0.97]"
        >
          <Plus size={16} strokeWidth={2.5} />
          Add mod
        </button>
      </div>

      {error && <ErrorBanner text={error} onDismiss={() => setError('')} />}

      {mods.length > 0 && (
        <div className="relative max-w-md">
          <Search
            size={15}
            strokeWidth={2}
            className="pointer-events-none absolute left-4 top-1/2 -translate-y-1/2 text-text-muted"
          />
          <input
            type="text"
            value={filter}
            onChange={(e) => setFilter(e.target.value)}
            placeholder="Filter mods..."
            className="w-full rounded-xl border border-border bg-surface py-3 pl-11 pr-5 text-[14px] text-white outline-none placeholder:text-text-muted focus:border-border-focus"
          />
        </div>
      )}

      {needsRepair && <RepairBanner fixing={installingPreset} onFix={installPreset} />}
      {!presetInstalled && !needsRepair && <PresetCard installing={installingPreset} onInstall={installPreset} />}

      {mods.length === 0 ? (
        <div className="flex flex-col items-center py-24 text-text-muted">
          <Box size={48} strokeWidth={1.5} className="mb-4 opacity-30" />
          <p className="text-[16px] font-medium">No mods installed yet</p>
          <p className="mt-2 text-[14px]">Click &quot;Add mod&quot; to install your first .jar file</p>
        </div>
      ) : shown.length === 0 ? (
        <div className="flex flex-col items-center py-24 text-text-muted">
          <Search size={48} strokeWidth={1.5} className="mb-4 opacity-30" />
          <p className="text-[14px]">{`No mods match "${filter}"`}</p>
        </div>
      ) : (
        <div className="grid grid-cols-2 gap-5 lg:grid-cols-3 xl:grid-cols-4">
          {shown.map((mod) => (
            <ModCard
              key={mod.filename}
              mod={mod}
              thumbnailUrl={thumbnailFor(meta, mod.filename)}
              onToggle={() => toggle(mod.filename)}
              onDelete={() => remove(mod.filename)}
            />
          ))}
        </div>
      )}
    </div>
  );
}
