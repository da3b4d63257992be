import { useEffect, useRef, useState } from 'react';
import { Box, Download } from 'lucide-react';
import { useFocusInside } from '../../hooks/useFocusInside';
import { api, errorText } from '../../lib/api';
import type { ModrinthSearchResult, ModrinthVersion, ModrinthVersionFile } from '../../lib/types';
import { preselectFile } from './versionFiles';

interface ModrinthVersionsDialogProps {
  result: ModrinthSearchResult;
  onClose: () => void;
  onDownload: (file: ModrinthVersionFile) => Promise<void>;
}

const NO_VERSIONS = 'No compatible versions found for this mod.';

export function ModrinthVersionsDialog({ result, onClose, onDownload }: ModrinthVersionsDialogProps) {
  const [versions, setVersions] = useState<ModrinthVersion[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [selected, setSelected] = useState<ModrinthVersionFile | null>(null);
  const [downloading, setDownloading] = useState(false);
  const downloadRunning = useRef(false);
  const mounted = useRef(true);
  const layer = useRef<HTMLDivElement>(null);
  useFocusInside(layer);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // Every version of the project, whatever the page's filters say.
  useEffect(() => {
    let live = true;
    setLoading(true);
    setError('');
    setVersions([]);
    setSelected(null);
    api
      .getModrinthVersions(result.project_id)
      .then(
        (list) => {
          if (!live) return;
          if (list.length === 0) {
            setError(NO_VERSIONS);
            return;
          }
          setVersions(list);
          setSelected(preselectFile(list));
        },
        (e) => {
          if (!live) return;
          console.error('Version fetch error:', e);
          setError(errorText(e) || 'Failed to load versions');
        },
      )
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [result.project_id]);

  const install = async () => {
    if (!selected || downloadRunning.current) return;
    downloadRunning.current = true;
    setDownloading(true);
    setError('');
    try {
      await onDownload(selected);
      // A dialog closed meanwhile must not close whatever is open now.
      if (mounted.current) onClose();
    } catch {
      setError('Download failed. Check your connection and try again.');
    } finally {
      downloadRunning.current = false;
      setDownloading(false);
    }
  };

  const buttonText = downloading ? 'Downloading...' : selected ? `Install ${selected.filename}` : 'Select a file';

  return (
    <div
      ref={layer}
      data-testid="versions-overlay"
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-6 backdrop-blur-sm animate-fade-in"
      onClick={onClose}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={result.name}
        className="w-full max-w-[512px] rounded-2xl border border-border-light bg-surface p-6 animate-scale-in"
        onClick={(e) => e.stopPropagation()}
      >
        <div className="flex items-start justify-between gap-4">
          <div className="min-w-0">
            <h2 className="truncate text-[18px] font-bold text-white">{result.name}</h2>
            <p className="mt-0.5 text-[12px] text-text-muted">{`by ${result.author} · Modrinth`}</p>
          </div>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded-lg px-2 py-1 text-text-muted transition-colors hover:bg-surface-hover hover:text-white"
          >
            ✕
          </button>
        </div>

        {error && (
          <div role="alert" className="mt-4 rounded-xl border border-red-500/20 bg-red-500/5 px-4 py-3 text-[12px] text-red-400">
            {error}
          </div>
        )}

        <div className="mt-4">
          {loading ? (
            <div className="flex flex-col gap-2" data-testid="versions-loading">
              {[0, 1, 2].map((i) => (
                <div key={i} className="skeleton h-10 w-full" />
              ))}
            </div>
          ) : versions.length === 0 ? (
            <p className="py-6 text-center text-[13px] text-text-muted">No compatible versions found</p>
          ) : (
            <div className="flex max-h-64 flex-col gap-3 overflow-y-auto pr-1">
              {versions.map((version) => (
                <div key={version.id}>
                  <div className="mb-1.5 truncate text-[10px] font-semibold uppercase tracking-wider text-text-muted">
                    {[version.name, version.game_versions.join(', '), version.loaders.join(', ')].join(' · ')}
                  </div>
                  {version.files.map((file, i) => {
                    const marked = selected !== null && file.filename === selected.filename;
                    return (
                      <button
                        key={`${file.url}-${i}`}
                        type="button"
                        aria-pressed={marked}
                        onClick={() => setSelected(file)}
                        // The ring inside: the scrolling list would cut one around it.
                        className={`mb-1 flex w-full items-center gap-2.5 rounded-lg px-3 py-2 text-left text-[12px] -outline-offset-2 transition-colors ${
                          marked ? 'bg-lime/10 text-white ring-1 ring-inset ring-lime/30' : 'text-text-secondary hover:bg-surface-hover'
                        }`}
                      >
                        <Box size={13} className="shrink-0 text-lime" />
                        <span className="min-w-0 flex-1 truncate">{file.filename}</span>
                        <span className="shrink-0 text-[11px] text-text-muted">{`${Math.round(file.size / 1024)} KB`}</span>
                        {file.primary && (
                          <span className="shrink-0 rounded bg-lime-dim px-1.5 py-0.5 text-[9px] font-bold text-lime">
                            PRIMARY
                          </span>
                        )}
                      </button>
                    );
                  })}
                </div>
              ))}
            </div>
          )}
        </div>

        <button
          type="button"
          onClick={install}
          disabled={!selected || downloading}
          className="mt-5 flex w-full items-center justify-center gap-2 rounded-xl bg-lime px-5 py-3 text-[14px] font-bold text-black transition-all duration-200 hover:bg-lime-hover active:scale-[0.98] disabled:cursor-not-allowed disabled:opacity-40"
        >
          <Download size={15} />
          <span className="truncate">{buttonText}</span>
        </button>
      </div>
    </div>
  );
}
