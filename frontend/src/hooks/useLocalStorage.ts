import { useCallback, useRef, useState, type SetStateAction } from 'react';

function readStored<T>(key: string, fallback: T): T {
  try {
    const text = localStorage.getItem(key);
    return text === null ? fallback : (JSON.parse(text) as T);
  } catch {
    return fallback;
  }
}

/**
 * A value kept as JSON under `key`, read once on mount. Copies in different
 * components do not see each other's changes until they mount again.
 */
export function useLocalStorage<T>(key: string, fallback: T): [T, (next: SetStateAction<T>) => void] {
  const [value, setValue] = useState<T>(() => readStored(key, fallback));
  const current = useRef(value);

  const set = useCallback(
    (next: SetStateAction<T>) => {
      const resolved = typeof next === 'function' ? (next as (prev: T) => T)(current.current) : next;
      current.current = resolved;
      setValue(resolved);
      try {
        localStorage.setItem(key, JSON.stringify(resolved));
      } catch {
        // Full or unavailable storage: the value still changes for this run.
      }
    },
    [key],
  );

  return [value, set];
}
