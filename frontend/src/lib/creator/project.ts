import { newFileTemplate, FALLBACK_FILE } from './starterProject';
import type { FileEntry } from './types';

// Operations on the project: each takes the list and gives a new one, never
// changing the entries it was given.

export function languageForName(name: string): string {
  return name.endsWith('.json') ? 'json' : 'java';
}

const byId = (entries: readonly FileEntry[], id: string | null | undefined) =>
  id == null ? undefined : entries.find((e) => e.id === id);

const parentOf = (entries: readonly FileEntry[], id: string) =>
  entries.find((e) => e.isFolder && e.children?.includes(id));

/** The active entry, else the first file, else the built-in MyMod.java. */
export function shownFile(entries: readonly FileEntry[], activeId: string): { file: FileEntry; inProject: boolean } {
  const active = byId(entries, activeId);
  if (active && !active.isFolder) return { file: active, inProject: true };
  const first = entries.find((e) => !e.isFolder);
  return first ? { file: first, inProject: true } : { file: FALLBACK_FILE, inProject: false };
}

export interface Created {
  entries: FileEntry[];
  entry: FileEntry;
}

/** A new folder or file inside `parentId`, or at the root when that names no entry. */
export function createEntry(
  entries: readonly FileEntry[],
  parentId: string | null,
  isFolder: boolean,
  id: string,
  now: number,
): Created {
  const parent = byId(entries, parentId);
  const name = isFolder ? `new_folder_${now}` : `NewFile${entries.length}.java`;
  const base = parent?.path ?? '';
  const entry: FileEntry = isFolder
    ? { id, name, path: base ? `${base}/${name}` : name, content: '', language: '', isFolder: true, children: [], expanded: true }
    : { id, name, path: base ? `${base}/${name}` : name, content: newFileTemplate(name), language: languageForName(name), isFolder: false };
  const next = entries.map((e) =>
    parent?.isFolder && e.id === parent.id ? { ...e, children: [...(e.children ?? []), id], expanded: true } : e,
  );
  next.push(entry);
  return { entries: next, entry };
}

/** Removes the entry and everything below it; the active file falls to the first remaining file. */
export function deleteEntry(
  entries: readonly FileEntry[],
  activeId: string,
  id: string,
): { entries: FileEntry[]; activeId: string } {
  if (!byId(entries, id)) return { entries: [...entries], activeId };
  const doomed = new Set<string>();
  const collect = (entryId: string) => {
    const entry = byId(entries, entryId);
    if (!entry || doomed.has(entryId)) return;
    doomed.add(entryId);
    if (entry.isFolder) entry.children?.forEach(collect);
  };
  collect(id);

  const next = entries
    .filter((e) => !doomed.has(e.id))
    .map((e) => (e.children?.includes(id) ? { ...e, children: e.children.filter((c) => c !== id) } : e));
  if (!doomed.has(activeId)) return { entries: next, activeId };
  const firstFile = next.find((e) => !e.isFolder);
  return { entries: next, activeId: firstFile ? firstFile.id : activeId };
}

/** Renames an entry; a blank name changes nothing. Paths below a renamed folder stay as they are. */
export function renameEntry(entries: readonly FileEntry[], id: string, newName: string): FileEntry[] {
  if (newName.trim() === '') return [...entries];
  return entries.map((e) => {
    if (e.id !== id) return e;
    const cut = e.path.lastIndexOf('/');
    const path = cut < 0 ? newName : `${e.path.slice(0, cut + 1)}${newName}`;
    return { ...e, name: newName, path, language: e.isFolder ? '' : languageForName(newName) };
  });
}

export function toggleFolder(entries: readonly FileEntry[], id: string): FileEntry[] {
  return entries.map((e) => (e.id === id && e.isFolder ? { ...e, expanded: !e.expanded } : e));
}

/** Whether `ancestorId` is `folderId` itself or one of the folders above it. */
function isSelfOrAncestor(entries: readonly FileEntry[], ancestorId: string, folderId: string): boolean {
  for (let current = byId(entries, folderId); current; current = parentOf(entries, current.id)) {
    if (current.id === ancestorId) return true;
  }
  return false;
}

/**
 * Moves an entry into a folder, rewriting its path (and, for a folder, every
 * path below its old one). Refuses a drop onto a file, onto itself, into its
 * own subtree, or of an id the project does not hold.
 */
export function moveEntry(entries: readonly FileEntry[], draggedId: string, targetId: string): FileEntry[] {
  const dragged = byId(entries, draggedId);
  const target = byId(entries, targetId);
  if (!draggedId || draggedId === targetId || !dragged || !target?.isFolder) return [...entries];
  if (isSelfOrAncestor(entries, draggedId, targetId)) return [...entries];

  const oldPath = dragged.path;
  const newPath = `${target.path}/${dragged.name}`;
  const withoutDragged = entries.map((e) =>
    e.isFolder && e.children?.includes(draggedId) ? { ...e, children: e.children.filter((c) => c !== draggedId) } : e,
  );
  return withoutDragged.map((e) => {
    let next = e;
    if (e.id === draggedId) next = { ...next, path: newPath };
    else if (dragged.isFolder && e.path.startsWith(`${oldPath}/`)) {
      next = { ...next, path: `${newPath}/${e.path.slice(oldPath.length + 1)}` };
    }
    if (e.id === targetId) next = { ...next, children: [...(next.children ?? []), draggedId], expanded: true };
    return next;
  });
}

export interface TreeRow {
  entry: FileEntry;
  depth: number;
}

const collator = new Intl.Collator();

function sortLevel(level: FileEntry[]): FileEntry[] {
  return level.sort((a, b) => {
    if (!!a.isFolder !== !!b.isFolder) return a.isFolder ? -1 : 1;
    return collator.compare(a.name, b.name);
  });
}

/** The visible rows: root entries, and the children of expanded folders one level deeper. */
export function treeRows(entries: readonly FileEntry[]): TreeRow[] {
  const listed = new Set(entries.flatMap((e) => (e.isFolder ? e.children ?? [] : [])));
  const rows: TreeRow[] = [];
  const visit = (level: FileEntry[], depth: number) => {
    for (const entry of sortLevel(level)) {
      rows.push({ entry, depth });
      if (entry.isFolder && entry.expanded) {
        // An id that names no entry is skipped.
        visit((entry.children ?? []).flatMap((c) => byId(entries, c) ?? []), depth + 1);
      }
    }
  };
  visit(entries.filter((e) => !listed.has(e.id)), 0);
  return rows;
}
