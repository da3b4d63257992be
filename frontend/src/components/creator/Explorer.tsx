import type { MouseEvent } from 'react';
import { FilePlus, FolderPlus, Sparkles } from 'lucide-react';
import { treeRows } from '../../lib/creator/project';
import type { FileEntry } from '../../lib/creator/types';
import type { ContextMenuState } from './contextMenu';
import { TreeRow } from './TreeRow';

interface ExplorerProps {
  entries: FileEntry[];
  shownId: string;
  renamingId: string | null;
  dropTargetId: string | null;
  onNewFile: () => void;
  onNewFolder: () => void;
  onRowClick: (entry: FileEntry) => void;
  onOpenMenu: (menu: ContextMenuState) => void;
  onRename: (id: string, text: string) => void;
  onRenameEnd: () => void;
  onDropTarget: (id: string | null) => void;
  onMove: (draggedId: string, targetId: string) => void;
}

const headerButton = 'rounded p-1 text-text-muted transition-colors hover:bg-surface-hover hover:text-white';

export function Explorer(props: ExplorerProps) {
  const openAt = (e: MouseEvent, targetId: string | null, targetType: ContextMenuState['targetType']) => {
    e.preventDefault();
    e.stopPropagation();
    props.onOpenMenu({ x: e.clientX, y: e.clientY, targetId, targetType });
  };

  return (
    <nav data-testid="explorer" className="flex w-56 shrink-0 flex-col border-r border-border bg-surface">
      <div className="flex h-9 shrink-0 items-center justify-between px-3">
        <span className="flex items-center gap-1.5">
          <Sparkles size={12} className="text-lime" />
          <span className="text-[10px] font-semibold tracking-widest text-text-muted uppercase">Explorer</span>
        </span>
        <span className="flex items-center gap-0.5">
          <button type="button" title="New file" onClick={props.onNewFile} className={headerButton}>
            <FilePlus size={13} />
          </button>
          <button type="button" title="New folder" onClick={props.onNewFolder} className={headerButton}>
            <FolderPlus size={13} />
          </button>
        </span>
      </div>
      <div role="tree" className="min-h-0 flex-1 overflow-y-auto pb-2" onContextMenu={(e) => openAt(e, null, 'root')}>
        {treeRows(props.entries).map(({ entry, depth }) => (
          <TreeRow
            key={entry.id}
            entry={entry}
            depth={depth}
            active={!entry.isFolder && entry.id === props.shownId}
            renaming={entry.id === props.renamingId}
            dropTarget={entry.id === props.dropTargetId}
            onClick={() => props.onRowClick(entry)}
            onContextMenu={(e) => openAt(e, entry.id, entry.isFolder ? 'folder' : 'file')}
            onRenameConfirm={(text) => props.onRename(entry.id, text)}
            onRenameCancel={props.onRenameEnd}
            onDragOverFolder={() => props.onDropTarget(entry.id)}
            onDragLeave={() => props.onDropTarget(null)}
            onDrop={(draggedId) => {
              props.onDropTarget(null);
              props.onMove(draggedId, entry.id);
            }}
          />
        ))}
      </div>
    </nav>
  );
}
