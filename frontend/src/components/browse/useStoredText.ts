import { useLocalStorage } from '../../hooks/useLocalStorage';

/**
 * A stored text setting. Any text is taken as it is; a stored value of
 * another kind (a number, a list) would break the page, so it reads as the
 * fallback until the next change overwrites it.
 */
export function useStoredText(key: string, fallback: string): [string, (next: string) => void] {
  const [value, setValue] = useLocalStorage<unknown>(key, fallback);
  return [typeof value === 'string' ? value : fallback, setValue];
}
