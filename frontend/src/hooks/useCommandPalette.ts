import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { filterPaletteEntries, type PaletteEntry } from '../lib/paletteEntries';

export function useCommandPalette(buildEntries: () => PaletteEntry[]) {
  const [query, setQueryState] = useState('');
  const [selectedIndex, setSelectedIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);

  const filtered = useMemo(() => filterPaletteEntries(buildEntries(), query), [buildEntries, query]);

  const setQuery = useCallback((next: string) => {
    setQueryState(next);
    setSelectedIndex(0);
  }, []);

  // The field takes the keyboard on the next frame, so typing works at once.
  useEffect(() => {
    const frame = requestAnimationFrame(() => inputRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  const handleKeyDown = useCallback(
    (e: KeyboardEvent<HTMLInputElement>) => {
      if (e.key === 'ArrowDown') {
        e.preventDefault();
        setSelectedIndex((i) => Math.min(i + 1, filtered.length - 1));
      } else if (e.key === 'ArrowUp') {
        e.preventDefault();
        setSelectedIndex((i) => Math.max(i - 1, 0));
      } else if (e.key === 'Enter') {
        e.preventDefault();
        filtered[selectedIndex]?.action();
      }
    },
    [filtered, selectedIndex],
  );

  return { query, setQuery, filtered, selectedIndex, inputRef, handleKeyDown };
}
