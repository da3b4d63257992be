import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { FilePlus, FolderPlus, Pencil, Trash2, type LucideIcon } from 'lucide-react';
import { placeMenu, type ContextAction, type ContextMenuState, type ContextTargetType, type MenuPlace } from './contextMenu';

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
  const [place, setPlace] = useState<MenuPlace>({ left: menu.x, top: menu.y, origin: 'top left' });

  // Measured before it is drawn, unscaled by the opening animation: it opens
  // toward the side with room, wholly inside the window.
  useLayoutEffect(() => {
    const el = panel.current;
    if (!el) return;
    setPlace(placeMenu(menu.x, menu.y, el.offsetWidth, el.offsetHeight, window.innerWidth, window.innerHeight));
  }, [menu.x, menu.y, menu.targetType]);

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
      style={{ left: place.left, top: place.top, transformOrigin: place.origin }}
      className="animate-scale-in fixed z-50 min-w-48 rounded-lg border border-border-light bg-surface-elevated py-1 shadow-lg"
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
