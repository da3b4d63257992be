import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { ExternalLink, Globe } from 'lucide-react';
import { Banner } from '../components/browse/Banner';
import { BrowseControls } from '../components/browse/BrowseControls';
import { BrowseSkeleton } from '../components/browse/BrowseSkeleton';
import { MarketplaceModCard } from '../components/browse/MarketplaceModCard';
import { ModrinthModCard } from '../components/browse/ModrinthModCard';
import { ModrinthVersionsDialog } from '../components/browse/ModrinthVersionsDialog';
import { browseList, savedFileName } from '../components/browse/browseList';
import { DEFAULT_QUERY, SEARCH_DEBOUNCE_MS } from '../components/browse/browseOptions';
import { useModrinthSearch } from '../components/browse/useModrinthSearch';
import { useStoredText } from '../components/browse/useStoredText';
import { api, errorText } from '../lib/api';
import { rememberModMeta } from '../lib/modMeta';
import {
  BROWSE_GAME_VERSION_KEY,
  BROWSE_LOADER_KEY,
  BROWSE_SEARCH_KEY,
  BROWSE_SORT_MODE_KEY,
  BROWSE_SOURCE_FILTER_KEY,
} from '../lib/storageKeys';
import type { MarketplaceMod, ModrinthSearchResult, ModrinthVersionFile } from '../lib/types';

export function BrowseMods() {
  const [marketplace, setMarketplace] = useState<MarketplaceMod[]>([]);
  const [marketplaceLoading, setMarketplaceLoading] = useState(true);
  const [search, setSearch] = useStoredText(BROWSE_SEARCH_KEY, '');
  const [sourceTab, setSourceTab] = useStoredText(BROWSE_SOURCE_FILTER_KEY, 'all');
  const [gameVersion, setGameVersion] = useStoredText(BROWSE_GAME_VERSION_KEY, '');
  const [loader, setLoader] = useStoredText(BROWSE_LOADER_KEY, '');
  const [sortMode, setSortMode] = useStoredText(BROWSE_SORT_MODE_KEY, 'relevance');
  const [downloadingId, setDownloadingId] = useState<string | null>(null);
  const [openResult, setOpenResult] = useState<ModrinthSearchResult | null>(null);
  const [firstSearchDone, setFirstSearchDone] = useState(false);
  const [downloadError, setDownloadError] = useState('');
  // Two notices: a failed marketplace list stays until dismissed or the page
  // is left, whereas every Modrinth search replaces the Modrinth notice.
  const [marketplaceNotice, setMarketplaceNotice] = useState('');
  const [searchNotice, setSearchNotice] = useState('');
  const { results, searching, runModrinthSearch } = useModrinthSearch(setSearchNotice);
  const marketplaceDownload = useRef<string | null>(null);

  // Start: the marketplace list and the "sodium" search side by side. The
  // filters are read as they were at mount.
  const startFilters = useRef({ gameVersion, loader });
  useEffect(() => {
    api.getMarketplaceMods().then(
      (list) => setMarketplace(list),
      (e) => setMarketplaceNotice(errorText(e)),
    ).finally(() => setMarketplaceLoading(false));
    const { gameVersion: version, loader: startLoader } = startFilters.current;
    void runModrinthSearch(DEFAULT_QUERY, version, startLoader).then(() => setFirstSearchDone(true));
  }, [runModrinthSearch]);

  // From then on the search follows the field and the filters.
  useEffect(() => {
    if (!firstSearchDone) return;
    const query = search.trim();
    if (query === '') {
      void runModrinthSearch(DEFAULT_QUERY, gameVersion, loader);
      return;
    }
    const timer = setTimeout(() => void runModrinthSearch(query, gameVersion, loader), SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [firstSearchDone, search, gameVersion, loader, runModrinthSearch]);

  const installMarketplace = async (mod: MarketplaceMod) => {
    if (marketplaceDownload.current !== null) return;
    marketplaceDownload.current = mod.id;
    setDownloadingId(mod.id);
    setDownloadError('');
    try {
      const path = await api.downloadMarketplaceMod(mod.id);
      if (mod.thumbnail_url) rememberModMeta(savedFileName(path) || mod.name, mod.name, mod.thumbnail_url);
    } catch {
      setDownloadError(`Failed to download ${mod.name}. Check your connection.`);
    } finally {
      marketplaceDownload.current = null;
      setDownloadingId(null);
    }
  };

  const installModrinthFile = async (result: ModrinthSearchResult, file: ModrinthVersionFile) => {
    await api.downloadModrinthMod(file.url, file.filename);
    if (result.icon_url) rememberModMeta(file.filename, result.name, result.icon_url);
  };

  const closeDialog = useCallback(() => setOpenResult(null), []);

  const entries = browseList(marketplace, results, { sourceTab, search, sortMode });

  let body;
  if (marketplaceLoading && sourceTab !== 'modrinth') {
    body = (
      <div className="grid grid-cols-2 gap-5 lg:grid-cols-3 xl:grid-cols-4">
        <BrowseSkeleton />
      </div>
    );
  } else if (entries.length === 0 && !searching) {
    body = (
      <div className="flex flex-col items-center py-24 text-text-muted">
        <Globe size={48} strokeWidth={1.5} className="mb-4 opacity-20" />
        <p className="text-[16px] font-medium">No mods found</p>
        {search !== '' && <p className="mt-2 text-[14px]">Try a different search or adjust filters</p>}
      </div>
    );
  } else {
    body = (
      <div className="grid grid-cols-2 gap-5 lg:grid-cols-3 xl:grid-cols-4">
        {entries.map((entry) =>
          entry.source === 'marketplace' ? (
            <MarketplaceModCard
              key={`marketplace-${entry.id}`}
              mod={entry}
              downloading={downloadingId === entry.id}
              onDownload={() => installMarketplace(entry)}
            />
          ) : (
            <ModrinthModCard key={`modrinth-${entry.id}`} result={entry} onOpen={() => setOpenResult(entry)} />
          ),
        )}
        {searching && (
          <div className="col-span-full flex items-center justify-center gap-2 py-6 text-[13px] text-text-muted">
            <ExternalLink size={14} className="animate-pulse" />
            Searching Modrinth...
          </div>
        )}
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-7 animate-fade-in">
      <div>
        <h1 className="text-[36px] font-extrabold tracking-tight text-white">Browse mods</h1>
        <p className="mt-1 text-text-secondary">Community &amp; Modrinth mods ready to install.</p>
      </div>

      {downloadError && <Banner tone="error" text={downloadError} onDismiss={() => setDownloadError('')} />}
      {marketplaceNotice && (
        <Banner tone="notice" text={marketplaceNotice} onDismiss={() => setMarketplaceNotice('')} />
      )}
      {searchNotice && <Banner tone="notice" text={searchNotice} onDismiss={() => setSearchNotice('')} />}

      <BrowseControls
        search={search}
        onSearch={setSearch}
        gameVersion={gameVersion}
        onGameVersion={setGameVersion}
        loader={loader}
        onLoader={setLoader}
        sortMode={sortMode}
        onSortMode={setSortMode}
        sourceTab={sourceTab}
        onSourceTab={setSourceTab}
      />

      {body}

      {openResult &&
        // On the document itself, so the dimmed layer covers the whole window.
        createPortal(
          <ModrinthVersionsDialog
            key={openResult.id}
            result={openResult}
            onClose={closeDialog}
            onDownload={(file) => installModrinthFile(openResult, file)}
          />,
          document.body,
        )}
    </div>
  );
}
