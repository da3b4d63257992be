import type { MarketplaceMod, ModrinthSearchResult } from '../../lib/types';

export type BrowseEntry =
  | (MarketplaceMod & { source: 'marketplace' })
  | (ModrinthSearchResult & { source: 'modrinth' });

export interface BrowseView {
  sourceTab: string;
  search: string;
  sortMode: string;
}

function matches(entry: BrowseEntry, needle: string): boolean {
  return [entry.name, entry.author, entry.description].some((field) => field.toLowerCase().includes(needle));
}

/**
 * The one grid of both catalogues: marketplace first, then Modrinth, narrowed
 * by the source tab and the typed text (as typed, blanks included), then sorted.
 * Neither record carries a date, so "newest" and "updated" keep this order.
 */
export function browseList(
  marketplace: readonly MarketplaceMod[],
  modrinth: readonly ModrinthSearchResult[],
  { sourceTab, search, sortMode }: BrowseView,
): BrowseEntry[] {
  let entries: BrowseEntry[] = [
    ...marketplace.map((m) => ({ ...m, source: 'marketplace' as const })),
    ...modrinth.map((m) => ({ ...m, source: 'modrinth' as const })),
  ];
  if (sourceTab === 'marketplace' || sourceTab === 'modrinth') {
    entries = entries.filter((e) => e.source === sourceTab);
  }
  if (search !== '') {
    const needle = search.toLowerCase();
    entries = entries.filter((e) => matches(e, needle));
  }
  if (sortMode === 'downloads') {
    entries = [...entries].sort((a, b) => b.download_count - a.download_count);
  }
  return entries;
}

/** The text after the last "/" or "\" of a saved path. */
export function savedFileName(path: string): string {
  return path.split(/[/\\]/).pop() ?? '';
}
