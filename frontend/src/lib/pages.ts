import { CURRENT_PAGE_KEY } from './storageKeys';

export const PAGE_KEYS = [
  'dashboard',
  'my-mods',
  'profiles',
  'browse',
  'publish',
  'mod-creator',
  'settings',
] as const;

export type PageKey = (typeof PAGE_KEYS)[number];

export function isPageKey(key: unknown): key is PageKey {
  return typeof key === 'string' && (PAGE_KEYS as readonly string[]).includes(key);
}

/** Any text that is not a page key leads home. */
export function toPageKey(key: unknown): PageKey {
  return isPageKey(key) ? key : 'dashboard';
}

export function loadInitialPage(): PageKey {
  return toPageKey(localStorage.getItem(CURRENT_PAGE_KEY));
}
