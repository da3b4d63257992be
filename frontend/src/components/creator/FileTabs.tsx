import { useRef } from 'react';
import { File, Plus, X } from 'lucide-react';
import { useFocusHandover } from '../../hooks/focusOnPage';
import { useInSight } from '../../hooks/useInSight';
import { fileIconColor } from '../../lib/creator/labels';
import type { FileEntry } from '../../lib/creator/types';

interface FileTabsProps {
  files: FileEntry[];
  shownId: string;
  onSelect: (id: string) => void;
  onClose: (id: string) => void;
  onNewFile: () => void;
}

export function FileTabs({ files, shownId, onSelect, onClose, onNewFile }: FileTabsProps) {
  // With many files open the strip scrolls: the active tab stays in it, also
  // when a new file or a longer name lands at its end.
  const activeName = files.find((f) => f.id === shownId)?.name;
  const activeRef = useInSight<HTMLDivElement>(shownId, activeName);
  const newFile = useRef<HTMLButtonElement>(null);
  // The keyboard moves on to the next tab, the one before when the last
  // closes, and to "New file" when none is left.
  const handOver = useFocusHandover((tab) => tab.querySelector<HTMLElement>('[role="tab"]'), newFile);
  return (
    // "New file" stands after the scrolling strip, not in it, so it stays in
    // sight when the strip has scrolled to its last tab.
    <div data-testid="file-tabs" className="flex min-w-0 flex-1 items-center gap-1">
      {/* The padding and the rings drawn inside leave the scrolling nothing to cut off. */}
      <div role="tablist" className="flex min-w-0 scroll-px-1 items-center gap-1 overflow-x-auto p-1">
        {files.map((file) => {
          const active = file.id === shownId;
          return (
            <div
              key={file.id}
              ref={active ? activeRef : undefined}
              className={`group flex shrink-0 items-center rounded-md text-xs transition-colors ${
                active ? 'bg-surface-elevated text-white' : 'text-text-muted hover:bg-surface-hover hover:text-text-secondary'
              }`}
            >
              <button
                type="button"
                role="tab"
                aria-selected={active}
                onClick={() => onSelect(file.id)}
                className="flex items-center gap-1.5 rounded-md py-1.5 pr-1 pl-3 -outline-offset-2"
              >
                <File size={11} color={fileIconColor(file.language)} />
                {file.name}
              </button>
              {/* It deletes the file at once: shown whenever the keyboard is on it. */}
              <button
                type="button"
                aria-label={`Close ${file.name}`}
                onClick={(e) => {
                  handOver(e.currentTarget.parentElement);
                  onClose(file.id);
                }}
                className="mr-1.5 rounded p-0.5 -outline-offset-2 opacity-0 transition-opacity group-hover:opacity-100 hover:text-red-400 keyboard-focus:opacity-100"
              >
                <X size={10} />
              </button>
            </div>
          );
        })}
      </div>
      <button
        ref={newFile}
        type="button"
        title="New file"
        onClick={onNewFile}
        className="shrink-0 rounded-md p-1.5 text-text-muted transition-colors hover:bg-surface-hover hover:text-white"
      >
        <Plus size={14} />
      </button>
    </div>
  );
}
