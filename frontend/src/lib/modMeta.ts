import { MOD_META_KEY } from './storageKeys';

/** What Browse remembers about a file it installed, keyed by that file's name. */
export interface ModMetaEntry {
  name: string;
  thumbnailUrl: string;
}

export type ModMeta = Record<string, ModMetaEntry>;

/**
 * The stored object, or null when the text is not JSON or not an object:
 * a value we cannot read is left alone rather than overwritten.
 */
export function parseModMeta(text: string | null): ModMeta | null {
  try {
    const value: unknown = JSON.parse(text ?? '{}');
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as ModMeta) : null;
  } catch {
    return null;
  }
}

/** Storage may refuse to be read at all; that counts as unreadable. */
export function readModMeta(): ModMeta | null {
  try {
    return parseModMeta(localStorage.getItem(MOD_META_KEY));
  } catch {
    return null;
  }
}

/** The picture remembered for exactly this file name, if there is one. */
export function thumbnailFor(meta: ModMeta, filename: string): string | null {
  if (!Object.hasOwn(meta, filename)) return null;
  const entry: unknown = meta[filename];
  if (typeof entry !== 'object' || entry === null) return null;
  const url = (entry as { thumbnailUrl?: unknown }).thumbnailUrl;
  return typeof url === 'string' && url !== '' ? url : null;
}

// Own keys only: a file may be named "__proto__" and must not touch the prototype.
function withEntry(meta: ModMeta, filename: string, entry: ModMetaEntry): ModMeta {
  const next = { ...meta };
  Object.defineProperty(next, filename, { value: entry, enumerable: true, writable: true, configurable: true });
  return next;
}

/** Adds or replaces one entry; any failure leaves storage as it was. */
export function rememberModMeta(filename: string, name: string, thumbnailUrl: string): void {
  try {
    const meta = readModMeta();
    if (meta === null) return;
    localStorage.setItem(MOD_META_KEY, JSON.stringify(withEntry(meta, filename, { name, thumbnailUrl })));
  } catch {
    // Full or unavailable storage: the mod is installed all the same.
  }
}

/** Drops the entry of a deleted file; answers the object now stored, or null when nothing could be done. */
export function forgetModMeta(filename: string): ModMeta | null {
  try {
    const meta = readModMeta();
    if (meta === null) return null;
    const next = { ...meta };
    delete next[filename];
    localStorage.setItem(MOD_META_KEY, JSON.stringify(next));
    return next;
  } catch {
    return null;
  }
}
