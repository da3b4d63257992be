import type { PageKey } from './pages';

export type PaletteIconName = 'home' | 'box' | 'layers' | 'globe' | 'upload' | 'code2' | 'settings';

export interface PaletteEntry {
  id: string;
  label: string;
  description: string;
  icon: PaletteIconName;
  keywords: string[];
  action: () => void;
}

const PAGE_ENTRIES: readonly (Omit<PaletteEntry, 'action'> & { page: PageKey })[] = [
  { id: 'nav-dashboard', label: 'Dashboard', description: 'Go to home', icon: 'home', keywords: ['home', 'start', 'main'], page: 'dashboard' },
  { id: 'nav-mymods', label: 'My Mods', description: 'Manage installed mods', icon: 'box', keywords: ['mods', 'installed', 'manage'], page: 'my-mods' },
  { id: 'nav-profiles', label: 'Profiles', description: 'Switch mod profiles', icon: 'layers', keywords: ['profiles', 'config', 'switch', 'preset'], page: 'profiles' },
  { id: 'nav-browse', label: 'Browse Mods', description: 'Discover and install', icon: 'globe', keywords: ['marketplace', 'search', 'modrinth', 'find'], page: 'browse' },
  { id: 'nav-publish', label: 'Publish Mod', description: 'Share your creations', icon: 'upload', keywords: ['share', 'upload', 'creator'], page: 'publish' },
  { id: 'nav-creator', label: 'Mod Creator', description: 'Code your own mods', icon: 'code2', keywords: ['editor', 'code', 'develop', 'java'], page: 'mod-creator' },
  { id: 'nav-settings', label: 'Settings', description: 'App configuration', icon: 'settings', keywords: ['config', 'preferences', 'account'], page: 'settings' },
];

/** The seven page entries, each running `navigate` with its page key. */
export function buildPaletteEntries(navigate: (page: PageKey) => void): PaletteEntry[] {
  return PAGE_ENTRIES.map(({ page, ...entry }) => ({ ...entry, keywords: [...entry.keywords], action: () => navigate(page) }));
}

/**
 * Blank queries keep everything; otherwise the query, lower-cased but not
 * trimmed, must occur in the label, the description or a keyword.
 */
export function filterPaletteEntries(entries: PaletteEntry[], query: string): PaletteEntry[] {
  if (query.trim() === '') return entries;
  const q = query.toLowerCase();
  return entries.filter(
    (e) =>
      e.label.toLowerCase().includes(q) ||
      e.description.toLowerCase().includes(q) ||
      e.keywords.some((k) => k.toLowerCase().includes(q)),
  );
}
