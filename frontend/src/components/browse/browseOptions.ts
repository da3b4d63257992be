export const BROWSE_GAME_VERSIONS = [
  '1.21.4', '1.21.3', '1.21.1', '1.21', '1.20.6', '1.20.4', '1.20.2', '1.20.1', '1.20',
  '1.19.4', '1.19.3', '1.19.2', '1.19.1', '1.19', '1.18.2', '1.18.1', '1.18',
] as const;

export const BROWSE_LOADERS = ['fabric', 'forge', 'neoforge'] as const;

export const SORT_MODES = [
  { value: 'relevance', label: 'Relevance' },
  { value: 'downloads', label: 'Top downloads' },
  { value: 'newest', label: 'Newest' },
  { value: 'updated', label: 'Recently updated' },
] as const;

export const SOURCE_TABS = [
  { value: 'all', label: 'All' },
  { value: 'marketplace', label: 'Marketplace' },
  { value: 'modrinth', label: 'Modrinth' },
] as const;

/** The query every visit searches first, and whenever the field is empty. */
export const DEFAULT_QUERY = 'sodium';
export const SEARCH_DEBOUNCE_MS = 300;
