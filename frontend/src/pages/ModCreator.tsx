import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { BuildMessageBar } from '../components/creator/BuildMessageBar';
import { CodeEditor } from '../components/creator/CodeEditor';
import type { ContextAction, ContextMenuState } from '../components/creator/contextMenu';
import { CreatorToolbar } from '../components/creator/CreatorToolbar';
import { Explorer } from '../components/creator/Explorer';
import { FileContextMenu } from '../components/creator/FileContextMenu';
import { ProblemsPanel } from '../components/creator/ProblemsPanel';
import { StatusBar } from '../components/creator/StatusBar';
import { useLocalStorage } from '../hooks/useLocalStorage';
import { buildVerdict, countProjectIssues } from '../lib/creator/build';
import { checkJavaSource, countSeverity } from '../lib/creator/checkJavaSource';
import { nextEntryId } from '../lib/creator/ids';
import { createEntry, deleteEntry, moveEntry, renameEntry, shownFile, toggleFolder } from '../lib/creator/project';
import { STARTER_ACTIVE_ID, STARTER_PROJECT } from '../lib/creator/starterProject';
import type { FileEntry } from '../lib/creator/types';
import {
  MODCREATOR_FONT_SIZE_KEY,
  MODCREATOR_SHOW_DIAGNOSTICS_KEY,
  MODCREATOR_SHOW_FILE_TREE_KEY,
} from '../lib/storageKeys';

const BUILD_MS = 600;

interface Project {
  entries: FileEntry[];
  activeId: string;
}

export function ModCreator() {
  const [project, setProject] = useState<Project>(() => ({ entries: [...STARTER_PROJECT], activeId: STARTER_ACTIVE_ID }));
  const [showFileTree, setShowFileTree] = useLocalStorage(MODCREATOR_SHOW_FILE_TREE_KEY, true);
  const [showDiagnostics, setShowDiagnostics] = useLocalStorage(MODCREATOR_SHOW_DIAGNOSTICS_KEY, true);
  const [fontSize, setFontSize] = useLocalStorage(MODCREATOR_FONT_SIZE_KEY, 13);
  const [contextMenu, setContextMenu] = useState<ContextMenuState | null>(null);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [dropTargetId, setDropTargetId] = useState<string | null>(null);
  const [building, setBuilding] = useState(false);
  const [buildMessage, setBuildMessage] = useState<string | null>(null);

  // The build timer is never cancelled; once the page is gone it must not
  // touch the stored preferences either.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const { entries } = project;
  const { file: shown, inProject } = shownFile(entries, project.activeId);
  const diagnostics = useMemo(
    () => (shown.language === 'java' ? checkJavaSource(shown.content) : []),
    [shown.content, shown.language],
  );
  const errors = countSeverity(diagnostics, 'error');
  const warnings = countSeverity(diagnostics, 'warning');

  const shownId = shown.id;
  const onEdit = useCallback(
    (text: string) => {
      // With no file left the editor shows the sample text, which belongs to no entry.
      if (!inProject) return;
      setProject((p) => ({ ...p, entries: p.entries.map((e) => (e.id === shownId ? { ...e, content: text } : e)) }));
    },
    [shownId, inProject],
  );

  const create = (parentId: string | null, isFolder: boolean) => {
    const id = nextEntryId();
    const now = Date.now();
    setProject((p) => ({
      entries: createEntry(p.entries, parentId, isFolder, id, now).entries,
      activeId: isFolder ? p.activeId : id,
    }));
    setRenamingId(id);
  };
  const remove = (id: string) => setProject((p) => deleteEntry(p.entries, p.activeId, id));
  const select = (id: string) => setProject((p) => ({ ...p, activeId: id }));

  const build = () => {
    setBuilding(true);
    setBuildMessage(null);
    // The verdict is for the project as it is now, whatever is typed meanwhile.
    const { errors: e, warnings: w } = countProjectIssues(entries);
    window.setTimeout(() => {
      if (!mounted.current) return;
      setBuilding(false);
      setBuildMessage(buildVerdict(e, w));
      setShowDiagnostics(true);
    }, BUILD_MS);
  };

  const closeMenu = useCallback(() => setContextMenu(null), []);
  const onMenuAction = (action: ContextAction) => {
    const menu = contextMenu;
    setContextMenu(null);
    if (!menu) return;
    if (action === 'new-file' || action === 'new-folder') create(menu.targetId, action === 'new-folder');
    else if (menu.targetId !== null && action === 'rename') setRenamingId(menu.targetId);
    else if (menu.targetId !== null && action === 'delete') remove(menu.targetId);
  };

  return (
    <div
      data-page="mod-creator"
      // Out over the page area's whole padding (32 px, 40 px from 1024 px) and
      // as high as the area itself, so the box fills it exactly and nothing scrolls.
      className="-m-8 flex h-[calc(100%+4rem)] flex-col overflow-hidden lg:-m-10 lg:h-[calc(100%+5rem)]"
    >
      <CreatorToolbar
        explorerShown={showFileTree}
        onToggleExplorer={() => setShowFileTree((v) => !v)}
        files={entries.filter((e) => !e.isFolder)}
        shownId={shownId}
        onSelectFile={select}
        onCloseFile={remove}
        onNewFile={() => create(null, false)}
        fontSize={fontSize}
        onFontSmaller={() => setFontSize((s) => Math.max(10, s - 1))}
        onFontLarger={() => setFontSize((s) => Math.min(24, s + 1))}
        errors={errors}
        warnings={warnings}
        onToggleProblems={() => setShowDiagnostics((v) => !v)}
        building={building}
        onBuild={build}
      />
      {buildMessage !== null && <BuildMessageBar message={buildMessage} onDismiss={() => setBuildMessage(null)} />}
      <div className="flex min-h-0 flex-1">
        {showFileTree && (
          <Explorer
            entries={entries}
            shownId={shownId}
            renamingId={renamingId}
            dropTargetId={dropTargetId}
            onNewFile={() => create(null, false)}
            onNewFolder={() => create(null, true)}
            onRowClick={(entry) =>
              entry.isFolder ? setProject((p) => ({ ...p, entries: toggleFolder(p.entries, entry.id) })) : select(entry.id)
            }
            onOpenMenu={setContextMenu}
            onRename={(id, text) => {
              setProject((p) => ({ ...p, entries: renameEntry(p.entries, id, text) }));
              setRenamingId(null);
            }}
            onRenameEnd={() => setRenamingId(null)}
            onDropTarget={setDropTargetId}
            onMove={(draggedId, targetId) =>
              setProject((p) => ({ ...p, entries: moveEntry(p.entries, draggedId, targetId) }))
            }
          />
        )}
        <div className="flex min-w-0 flex-1 flex-col">
          {/* The padding holds the editor's focus ring: inside the editor its gutter would cover it. */}
          <div className="min-h-0 flex-1 overflow-hidden p-0.5">
            {/* A fresh editor per file: switching files is no edit and leaves no undo step behind. */}
            <CodeEditor
              key={inProject ? shownId : 'sample'}
              value={shown.content}
              language={shown.language}
              fontSize={fontSize}
              onChange={onEdit}
            />
          </div>
          <StatusBar language={shown.language} errors={errors} warnings={warnings} />
        </div>
        {showDiagnostics && <ProblemsPanel diagnostics={diagnostics} />}
      </div>
      {contextMenu && <FileContextMenu menu={contextMenu} onAction={onMenuAction} onClose={closeMenu} />}
    </div>
  );
}
