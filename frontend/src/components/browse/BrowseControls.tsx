import { Search } from 'lucide-react';
import { BROWSE_GAME_VERSIONS, BROWSE_LOADERS, SORT_MODES, SOURCE_TABS } from './browseOptions';

interface BrowseControlsProps {
  search: string;
  onSearch: (text: string) => void;
  gameVersion: string;
  onGameVersion: (version: string) => void;
  loader: string;
  onLoader: (loader: string) => void;
  sortMode: string;
  onSortMode: (mode: string) => void;
  sourceTab: string;
  onSourceTab: (tab: string) => void;
}

const selectLook =
  'rounded-xl border border-border bg-surface px-4 py-3 text-[14px] text-white focus:border-border-focus';

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function BrowseControls(props: BrowseControlsProps) {
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-center gap-3">
        {/* Never narrower than its placeholder: the row wraps before the text is cut. */}
        <div className="relative min-w-[calc(32ch+4rem)] max-w-md flex-1 text-[14px]">
          <Search
            size={15}
            className="pointer-events-none absolute left-4 top-1/2 -translate-y-1/2 text-text-muted"
          />
          <input
            type="text"
            value={props.search}
            onChange={(e) => props.onSearch(e.target.value)}
            placeholder="Search marketplace & Modrinth..."
            className="w-full rounded-xl border border-border bg-surface py-3 pl-11 pr-5 text-[14px] text-white outline-none placeholder:text-text-muted focus:border-border-focus"
          />
        </div>
        <select
          aria-label="Game version"
          value={props.gameVersion}
          onChange={(e) => props.onGameVersion(e.target.value)}
          className={selectLook}
        >
          <option value="">Any version</option>
          {BROWSE_GAME_VERSIONS.map((v) => (
            <option key={v} value={v}>
              {v}
            </option>
          ))}
        </select>
        <select aria-label="Loader" value={props.loader} onChange={(e) => props.onLoader(e.target.value)} className={selectLook}>
          <option value="">Any loader</option>
          {BROWSE_LOADERS.map((l) => (
            <option key={l} value={l}>
              {capitalised(l)}
            </option>
          ))}
        </select>
        <select aria-label="Sort" value={props.sortMode} onChange={(e) => props.onSortMode(e.target.value)} className={selectLook}>
          {SORT_MODES.map((m) => (
            <option key={m.value} value={m.value}>
              {m.label}
            </option>
          ))}
        </select>
      </div>
      <div role="tablist" className="flex w-fit gap-1 rounded-xl border border-border bg-surface p-1">
        {SOURCE_TABS.map((tab) => {
          const selected = tab.value === props.sourceTab;
          return (
            <button
              key={tab.value}
              type="button"
              role="tab"
              aria-selected={selected}
              onClick={() => props.onSourceTab(tab.value)}
              className={`rounded-lg px-4 py-1.5 text-[12px] font-semibold transition-colors duration-200 ${
                selected ? 'bg-surface-elevated text-white' : 'text-text-muted hover:text-white'
              }`}
            >
              {tab.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
