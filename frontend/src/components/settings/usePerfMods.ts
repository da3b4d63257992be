import { useCallback, useEffect, useRef, useState } from 'react';
import { api } from '../../lib/api';
import type { PerfModStatus } from '../../lib/types';

/**
 * The performance-mod statuses and their installs. Installs never overlap
 * within one visit; work started here runs on after the page is left, but its
 * answers no longer touch the page.
 */
export function usePerfMods(gameVersion: string) {
  const [statuses, setStatuses] = useState<PerfModStatus[]>([]);
  const [loading, setLoading] = useState(true);
  const [installing, setInstalling] = useState<string | null>(null);
  const [error, setError] = useState('');
  // Guards against a second press arriving before the disabled state renders.
  const busy = useRef(false);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    api.checkPerfMods().then(
      (list) => alive.current && setStatuses(list),
      () => undefined,
    ).finally(() => alive.current && setLoading(false));
    return () => {
      alive.current = false;
    };
  }, []);

  const begin = (slug: string) => {
    busy.current = true;
    if (alive.current) setInstalling(slug);
  };
  const end = () => {
    busy.current = false;
    if (alive.current) setInstalling(null);
  };

  const installOne = useCallback(
    async (slug: string) => {
      if (busy.current) return;
      begin(slug);
      setError('');
      try {
        await api.installPerfMod(slug, gameVersion);
        const list = await api.checkPerfMods();
        if (alive.current) setStatuses(list);
      } catch {
        if (alive.current) setError(`Failed to install ${slug}. Check your connection.`);
      } finally {
        end();
      }
    },
    [gameVersion],
  );

  const installAll = useCallback(async () => {
    const missing = statuses.filter((s) => !s.installed);
    if (missing.length === 0 || busy.current) return;
    const failed: string[] = [];
    for (const status of missing) {
      begin(status.slug);
      try {
        await api.installPerfMod(status.slug, gameVersion);
      } catch {
        failed.push(status.name);
      }
    }
    end();
    if (failed.length > 0 && alive.current) setError(`Failed to install: ${failed.join(', ')}`);
    try {
      const list = await api.checkPerfMods();
      if (alive.current) setStatuses(list);
    } catch (e) {
      // The tiles keep their last known state; the player need not be told.
      console.error('checkPerfMods failed:', e);
    }
  }, [statuses, gameVersion]);

  return { statuses, loading, installing, error, clearError: () => setError(''), installOne, installAll };
}
