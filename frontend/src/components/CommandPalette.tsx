import { useCallback, useEffect, useRef } from 'react';
import { Box, CodeXml, Globe, House, Layers, Search, Settings, Upload, X, type LucideIcon } from 'lucide-react';
import { useCommandPalette } from '../hooks/useCommandPalette';
import { useFocusInside } from '../hooks/useFocusInside';
import { useInSight } from '../hooks/useInSight';
import { buildPaletteEntries, type PaletteIconName } from '../lib/paletteEntries';
import type { PageKey } from '../lib/pages';

export const PALETTE_ICONS: Record<PaletteIconName, LucideIcon> = {
  home: House,
  box: Box,
  layers: Layers,
  globe: Globe,
  upload: Upload,
  code2: CodeXml,
  settings: Settings,
};

interface CommandPaletteProps {
  onNavigate: (page: string) => void;
  onClose: () => void;
}

function Key({ children }: { children: string }) {
  return <kbd className="rounded bg-surface-elevated px-1.5 py-0.5 font-mono">{children}</kbd>;
}

export function CommandPalette({ onNavigate, onClose }: CommandPaletteProps) {
  // Every entry navigates and then closes the palette.
  const buildEntries = useCallback(
    () =>
      buildPaletteEntries((page: PageKey) => {
        onNavigate(page);
        onClose();
      }),
    [onNavigate, onClose],
  );
  const { query, setQuery, filtered, selectedIndex, inputRef, handleKeyDown } = useCommandPalette(buildEntries);
  // The list is shorter than all seven entries: keep the selected one in sight.
  const selectedRef = useInSight<HTMLButtonElement>(selectedIndex, filtered);
  const layer = useRef<HTMLDivElement>(null);
  useFocusInside(layer);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div ref={layer} data-testid="command-palette" className="animate-fade-in fixed inset-0 z-[100]">
      <div data-testid="palette-backdrop" className="absolute inset-0 bg-black/50 backdrop-blur-sm" onClick={onClose} />
      <div className="pointer-events-none relative flex justify-center px-4 pt-[15vh]">
        <div
          role="dialog"
          aria-modal="true"
          aria-label="Command palette"
          className="animate-scale-in pointer-events-auto w-full max-w-lg overflow-hidden rounded-2xl border border-border bg-surface shadow-2xl"
        >
          <div className="flex items-center gap-3 border-b border-border px-4 py-3.5">
            <Search size={16} strokeWidth={2} className="shrink-0 text-text-muted" />
            <input
              ref={inputRef}
              value={query}
              onChange={(e) => setQuery(e.target.value)}
              onKeyDown={handleKeyDown}
              placeholder="Search commands..."
              className="flex-1 bg-transparent text-sm text-white outline-none placeholder:text-text-muted"
            />
            <button
              type="button"
              aria-label="Close"
              onClick={onClose}
              className="rounded-lg p-1.5 text-text-muted hover:bg-white/5 hover:text-white"
            >
              <X size={14} />
            </button>
          </div>
          <div data-testid="palette-list" className="max-h-[400px] overflow-y-auto py-1">
            {filtered.length === 0 ? (
              <div className="py-12 text-center text-text-muted">
                <Search size={24} strokeWidth={1.5} className="mx-auto mb-2 opacity-30" />
                <p className="text-sm font-medium">No results found</p>
              </div>
            ) : (
              filtered.map((entry, i) => {
                const Icon = PALETTE_ICONS[entry.icon];
                const selected = i === selectedIndex;
                return (
                  <button
                    key={entry.id}
                    ref={selected ? selectedRef : undefined}
                    type="button"
                    aria-selected={selected}
                    onClick={entry.action}
                    className={[
                      // Drawn inside: the list's edges would cut off a ring around it.
                      'flex w-full items-center gap-3 px-4 py-3 text-left text-sm -outline-offset-2',
                      selected ? 'bg-surface-elevated text-white' : 'text-text-secondary hover:bg-white/5',
                    ].join(' ')}
                  >
                    <Icon size={16} strokeWidth={2} className="shrink-0 text-text-muted" />
                    <div className="min-w-0 flex-1">
                      <div className="font-medium">{entry.label}</div>
                      <div className="text-xs text-text-muted">{entry.description}</div>
                    </div>
                    {entry.id.startsWith('nav-') && (
                      <span className="rounded bg-surface-elevated px-1.5 py-0.5 text-[10px] text-text-muted">Page</span>
                    )}
                  </button>
                );
              })
            )}
          </div>
          <div className="flex items-center gap-4 border-t border-border px-4 py-2.5 text-[10px] text-text-muted">
            <span className="flex items-center gap-1">
              <Key>↓</Key>
              <Key>↑</Key>
              to navigate
            </span>
            <span className="flex items-center gap-1">
              <Key>Enter</Key>
              to select
            </span>
            <span className="flex items-center gap-1">
              <Key>Esc</Key>
              to close
            </span>
          </div>
        </div>
      </div>
    </div>
  );
}
