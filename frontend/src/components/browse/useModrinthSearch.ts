import { useCallback, useRef, useState } from 'react';
import { api } from '../../lib/api';
import type { ModrinthSearchResult } from '../../lib/types';

const SEARCH_FAILED = 'Failed to search Modrinth';

/**
 * Modrinth results for the newest search only: each search takes a ticket,
 * and an answer that arrives after a newer search has started is dropped, so
 * neither the results, the notice nor the searching mark go back to an older
 * query.
 */
export function useModrinthSearch(setNotice: (text: string) => void) {
  const [results, setResults] = useState<ModrinthSearchResult[]>([]);
  const [searching, setSearching] = useState(false);
  const latest = useRef(0);

  const runModrinthSearch = useCallback(
    async (query: string, gameVersion: string, loader: string) => {
      const ticket = ++latest.current;
      const current = () => ticket === latest.current;
      if (query.trim() === '') {
        setResults([]);
        setSearching(false);
        return;
      }
      setSearching(true);
      setNotice('');
      try {
        const answer = await api.searchModrinth(query, gameVersion, loader);
        if (current()) setResults(answer);
      } catch (e) {
        if (!current()) return;
        setResults([]);
        setNotice(e instanceof Error ? e.message : SEARCH_FAILED);
      } finally {
        if (current()) setSearching(false);
      }
    },
    [setNotice],
  );

  return { results, searching, runModrinthSearch };
}
