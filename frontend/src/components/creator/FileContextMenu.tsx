import { useEffect, useRef } from 'react';
import { FilePlus, FolderPlus, Pencil, Trash2, type LucideIcon } from 'lucide-react';
import type { ContextAction, ContextMenuState, ContextTargetType } from './contextMenu';

interface FileContextMenuProps {
  menu: ContextMenuState;
  onAction: (action: ContextAction) => void;
  onClose: () => void;
}

interface Item {
  action: ContextAction;
  label: string;
  icon: LucideIcon;
}

const NEW_FILE: Item = { action: 'new-file', label: 'New File', icon: FilePlus };
const NEW_FOLDER: Item = { action: 'new-folder', label: 'New Folder', icon: FolderPlus };
const RENAME: Item = { action: 'rename', label: 'Rename', icon: Pencil };
const DELETE: Item = { action: 'delete', label: 'Delete', icon: Trash2 };

const ITEMS: Record<ContextTargetType, Item[]> = {
  root: [NEW_FILE, NEW_FOLDER],
  folder: [NEW_FILE, NEW_FOLDER, RENAME, DELETE],
  file: [RENAME, DELETE],
};

export function FileContextMenu({ menu, onAction, onClose }: FileContextMenuProps) {
  const panel = useRef<HTMLDivElement>(null);

  // Listening starts a moment after opening, so the press that opened the
  // menu does not close it again.
  useEffect(() => {
    const onPointer = (e: MouseEvent) => {
      if (!panel.current?.contains(e.target as Node)) onClose();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    const timer = window.setTimeout(() => {
      document.addEventListener('mousedown', onPointer);
      document.addEventListener('keydown', onKey);
    }, 10);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener('mousedown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  return (
    <div
      ref={panel}
      role="menu"
      style={{ left: menu.x, top: menu.y }}
      className="animate-scale-in fixed z-50 min-w-48 origin-top-left rounded-lg border border-border-light bg-surface-elevated py-1 shadow-lg"
    >
      {ITEMS[menu.targetType].map(({ action, label, icon: Icon }) => (
        <button
          key={action}
          type="button"
          role="menuitem"
          onClick={() => onAction(action)}
          className={`flex w-full items-center gap-2 px-3 py-1.5 text-left text-xs transition-colors ${
            action === 'delete'
              ? 'text-red-400 hover:bg-red-500/10'
              : 'text-text-secondary hover:bg-surface-hover hover:text-white'
          }`}
        >
          <Icon size={13} />
          {label}
        </button>
      ))}
    </div>
  );
}
