import type { DragEvent, MouseEvent } from 'react';
import { ChevronDown, ChevronRight, File, Folder, FolderOpen } from 'lucide-react';
import { fileIconColor } from '../../lib/creator/labels';
import type { FileEntry } from '../../lib/creator/types';
import { RenameInput } from './RenameInput';

interface TreeRowProps {
  entry: FileEntry;
  depth: number;
  active: boolean;
  renaming: boolean;
  dropTarget: boolean;
  onClick: () => void;
  onContextMenu: (e: MouseEvent) => void;
  onRenameConfirm: (text: string) => void;
  onRenameCancel: () => void;
  onDragOverFolder: () => void;
  onDragLeave: () => void;
  onDrop: (draggedId: string) => void;
}

export function TreeRow(props: TreeRowProps) {
  const { entry, depth, active, renaming, dropTarget } = props;
  const folder = !!entry.isFolder;

  const onDragStart = (e: DragEvent<HTMLDivElement>) => {
    e.dataTransfer.setData('text/plain', entry.id);
    e.dataTransfer.effectAllowed = 'move';
    e.dataTransfer.setDragImage(e.currentTarget, 12, 12);
  };
  // Only folders accept a drop; file rows never call preventDefault.
  const onDragOver = (e: DragEvent<HTMLDivElement>) => {
    if (!folder) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'move';
    props.onDragOverFolder();
  };
  const onDragLeave = (e: DragEvent<HTMLDivElement>) => {
    // Moving onto the row's own icon or name is not leaving it.
    if (e.currentTarget.contains(e.relatedTarget as Node | null)) return;
    props.onDragLeave();
  };
  const onDrop = (e: DragEvent<HTMLDivElement>) => {
    e.preventDefault();
    props.onDrop(e.dataTransfer.getData('text/plain'));
  };

  const look = dropTarget
    ? 'bg-lime-dim text-white ring-1 ring-lime ring-inset'
    : active
      ? 'bg-surface-elevated text-white'
      : 'text-text-secondary hover:bg-surface-hover hover:text-white';

  return (
    <div
      role="treeitem"
      aria-selected={active}
      aria-expanded={folder ? !!entry.expanded : undefined}
      draggable={!renaming}
      onDragStart={onDragStart}
      onDragOver={onDragOver}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
      onClick={props.onClick}
      onContextMenu={props.onContextMenu}
      style={{ paddingLeft: depth * 16 + 8 }}
      className={`flex h-7 cursor-pointer items-center gap-1.5 pr-2 text-xs select-none ${look}`}
    >
      {folder ? (
        <>
          {entry.expanded ? <ChevronDown size={12} className="shrink-0" /> : <ChevronRight size={12} className="shrink-0" />}
          {entry.expanded ? (
            <FolderOpen size={14} className="shrink-0 text-lime" />
          ) : (
            <Folder size={14} className="shrink-0 text-lime/60" />
          )}
        </>
      ) : (
        <>
          <span className="w-3 shrink-0" />
          <File size={14} className="shrink-0" color={fileIconColor(entry.language)} />
        </>
      )}
      {renaming ? (
        <RenameInput name={entry.name} onConfirm={props.onRenameConfirm} onCancel={props.onRenameCancel} />
      ) : (
        <span className="truncate">{entry.name}</span>
      )}
    </div>
  );
}
