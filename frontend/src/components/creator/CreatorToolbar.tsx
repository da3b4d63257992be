import { Bug, Minus, PanelLeftClose, PanelLeftOpen, Play, Plus, Save, Type } from 'lucide-react';
import { problemsLabel } from '../../lib/creator/build';
import type { FileEntry } from '../../lib/creator/types';
import { FileTabs } from './FileTabs';

interface CreatorToolbarProps {
  explorerShown: boolean;
  onToggleExplorer: () => void;
  files: FileEntry[];
  shownId: string;
  onSelectFile: (id: string) => void;
  onCloseFile: (id: string) => void;
  onNewFile: () => void;
  fontSize: number;
  onFontSmaller: () => void;
  onFontLarger: () => void;
  errors: number;
  warnings: number;
  onToggleProblems: () => void;
  building: boolean;
  onBuild: () => void;
}

const iconButton = 'rounded-md p-1.5 text-text-muted transition-colors hover:bg-surface-hover hover:text-white';

function problemsTint(errors: number, warnings: number): string {
  if (errors > 0) return 'bg-red-500/10 text-red-400';
  if (warnings > 0) return 'bg-yellow-500/10 text-yellow-400';
  return 'bg-lime-dim text-lime';
}

export function CreatorToolbar(props: CreatorToolbarProps) {
  const { explorerShown, fontSize, errors, warnings, building } = props;
  const ExplorerIcon = explorerShown ? PanelLeftClose : PanelLeftOpen;
  return (
    <div className="flex h-12 shrink-0 items-center gap-3 border-b border-border bg-surface px-4">
      <button type="button" title="Toggle file explorer" onClick={props.onToggleExplorer} className={iconButton}>
        <ExplorerIcon size={16} />
      </button>
      <FileTabs
        files={props.files}
        shownId={props.shownId}
        onSelect={props.onSelectFile}
        onClose={props.onCloseFile}
        onNewFile={props.onNewFile}
      />
      <div className="flex shrink-0 items-center gap-2">
        <div role="group" aria-label="Font size" className="flex items-center gap-1 rounded-md bg-surface-elevated px-1 py-0.5 text-text-muted">
          <button type="button" title="Decrease font size" onClick={props.onFontSmaller} className="rounded p-1 hover:text-white">
            <Minus size={12} />
          </button>
          <Type size={12} />
          <span className="w-5 text-center font-mono text-[10px] text-text-secondary">{fontSize}</span>
          <button type="button" title="Increase font size" onClick={props.onFontLarger} className="rounded p-1 hover:text-white">
            <Plus size={12} />
          </button>
        </div>
        <button
          type="button"
          onClick={props.onToggleProblems}
          className={`flex items-center gap-1.5 rounded-md px-2.5 py-1.5 text-xs font-medium ${problemsTint(errors, warnings)}`}
        >
          <Bug size={13} />
          {problemsLabel(errors, warnings)}
        </button>
        {/* The project lives only in memory; there is nowhere to save it to. */}
        <button
          type="button"
          className="flex items-center gap-1.5 rounded-md bg-surface-elevated px-3 py-1.5 text-xs font-medium text-text-secondary transition-colors hover:bg-surface-hover hover:text-white"
        >
          <Save size={13} />
          Save
        </button>
        <button
          type="button"
          onClick={props.onBuild}
          disabled={building}
          className="flex items-center gap-1.5 rounded-md bg-lime px-3.5 py-1.5 text-xs font-bold text-black transition-colors hover:bg-lime-hover disabled:cursor-not-allowed disabled:opacity-50"
        >
          <Play size={12} fill="currentColor" />
          {building ? 'Building…' : 'Build'}
        </button>
      </div>
    </div>
  );
}
