import type { ReactNode } from 'react';
import { Box, Download } from 'lucide-react';
import { Picture } from '../Picture';

interface CatalogueCardProps {
  pictureUrl: string | null;
  name: string;
  author: string;
  description: string;
  /** The download count and tags at the footer's left. */
  footer: ReactNode;
  buttonLabel: string;
  buttonDisabled?: boolean;
  onButton: () => void;
}

/** The card shape both catalogues share. */
export function CatalogueCard({
  pictureUrl,
  name,
  author,
  description,
  footer,
  buttonLabel,
  buttonDisabled = false,
  onButton,
}: CatalogueCardProps) {
  return (
    <div data-testid="catalogue-card" className="card-surface group flex flex-col gap-4 p-5">
      <div className="flex aspect-square w-full items-center justify-center overflow-hidden rounded-xl bg-surface-elevated transition-colors duration-300 group-hover:bg-surface-hover">
        <Picture src={pictureUrl} alt={name} fallback={<Box size={36} className="text-white/15" />} />
      </div>
      <div className="min-w-0">
        <div className="truncate text-[14px] font-bold text-white">{name}</div>
        <div className="mt-0.5 truncate text-[12px] text-text-muted">by {author}</div>
        <p className="mt-2 line-clamp-2 text-[12px] leading-relaxed text-text-secondary">{description}</p>
      </div>
      <div className="mt-auto flex items-center justify-between gap-2">
        <div className="flex min-w-0 flex-wrap items-center gap-2 text-[11px] text-text-muted">{footer}</div>
        <button
          type="button"
          aria-label={buttonLabel}
          onClick={onButton}
          disabled={buttonDisabled}
          className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-white/5 text-white transition-colors duration-200 hover:bg-lime hover:text-black disabled:opacity-40"
        >
          <Download size={15} />
        </button>
      </div>
    </div>
  );
}

export function Tag({ className, children }: { className: string; children: ReactNode }) {
  return <span className={`rounded px-1.5 py-0.5 text-[9px] font-bold tracking-wide ${className}`}>{children}</span>;
}
