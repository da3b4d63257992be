import { Copy, Trash } from 'lucide-react';

interface ProfileMenuProps {
  open: boolean;
  onToggle: () => void;
  onDuplicate: () => void;
  onDelete: () => void;
}

export function ProfileMenu({ open, onToggle, onDuplicate, onDelete }: ProfileMenuProps) {
  return (
    <div className="relative">
      <button
        type="button"
        aria-label="Profile actions"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={onToggle}
        className="flex h-full items-center rounded-xl bg-surface-elevated px-3 text-sm font-bold text-text-muted transition-colors hover:bg-surface-hover hover:text-white"
      >
        ⋮
      </button>
      {open && (
        <div
          role="menu"
          className="animate-scale-in absolute top-full right-0 z-10 mt-1 w-36 rounded-xl border border-border bg-surface-elevated p-1 shadow-xl"
        >
          <button
            type="button"
            role="menuitem"
            onClick={onDuplicate}
            className="flex w-full items-center gap-2 rounded-lg px-3 py-2 text-xs text-text-secondary transition-colors hover:bg-surface-hover hover:text-white"
          >
            <Copy size={12} aria-hidden />
            Duplicate
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={onDelete}
            className="flex w-full items-center gap-2 rounded-lg px-3 py-2 text-xs text-red-400 transition-colors hover:bg-red-500/10"
          >
            <Trash size={12} aria-hidden />
            Delete
          </button>
        </div>
      )}
    </div>
  );
}
