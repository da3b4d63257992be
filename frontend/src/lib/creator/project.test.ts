import { describe, expect, it } from 'vitest';
import { createEntry, deleteEntry, moveEntry, renameEntry, shownFile, toggleFolder, treeRows } from './project';
import { MY_MOD_JAVA, STARTER_ACTIVE_ID, STARTER_PROJECT } from './starterProject';
import type { FileEntry } from './types';

const SRC = 'file_3';
const MAIN = 'file_2';
const JAVA = 'file_1';
const RESOURCES = 'file_4';
const MY_MOD = 'file_5';
const MOD_JSON = 'file_6';

const find = (entries: readonly FileEntry[], id: string) => entries.find((e) => e.id === id)!;
const names = (entries: readonly FileEntry[]) => treeRows(entries).map((r) => `${'  '.repeat(r.depth)}${r.entry.name}`);

describe('createEntry', () => {
  it('puts a file at the root, named by the count of entries, with the class template', () => {
    const { entries, entry } = createEntry(STARTER_PROJECT, null, false, 'n1', 0);
    expect(entry).toEqual({
      id: 'n1',
      name: 'NewFile6.java',
      path: 'NewFile6.java',
      content: 'package com.example;\n\npublic class NewFile6 {\n\n}\n',
      language: 'java',
      isFolder: false,
    });
    expect(entries.at(-1)).toBe(entry);
    expect(names(entries).at(-1)).toBe('NewFile6.java');
  });

  it('puts a folder inside a collapsed folder and opens it', () => {
    const collapsed = toggleFolder(STARTER_PROJECT, JAVA);
    const { entries, entry } = createEntry(collapsed, JAVA, true, 'n2', 1700000000000);
    expect(entry).toMatchObject({ name: 'new_folder_1700000000000', path: 'src/main/java/new_folder_1700000000000' });
    expect(entry).toMatchObject({ content: '', language: '', isFolder: true, children: [], expanded: true });
    expect(find(entries, JAVA)).toMatchObject({ children: [MY_MOD, 'n2'], expanded: true });
    expect(STARTER_PROJECT[2]!.children).toEqual([MY_MOD]);
  });
});

describe('deleteEntry', () => {
  it('takes a folder with everything below it, and nothing at the root', () => {
    const withRoot = createEntry(STARTER_PROJECT, null, false, 'root-file', 0).entries;
    const { entries, activeId } = deleteEntry(withRoot, MY_MOD, SRC);
    expect(entries.map((e) => e.id)).toEqual(['root-file']);
    expect(activeId).toBe('root-file');
  });

  it('moves the active file to the first remaining file, only when the active one goes', () => {
    expect(deleteEntry(STARTER_PROJECT, MY_MOD, MY_MOD).activeId).toBe(MOD_JSON);
    expect(deleteEntry(STARTER_PROJECT, MY_MOD, MOD_JSON).activeId).toBe(MY_MOD);
    const { entries } = deleteEntry(STARTER_PROJECT, MY_MOD, MOD_JSON);
    expect(find(entries, RESOURCES).children).toEqual([]);
  });

  it('keeps the active id when no file is left, and ignores an unknown id', () => {
    const empty = deleteEntry(STARTER_PROJECT, MY_MOD, SRC);
    expect(empty).toEqual({ entries: [], activeId: MY_MOD });
    expect(deleteEntry(STARTER_PROJECT, MY_MOD, 'nope')).toEqual({ entries: STARTER_PROJECT, activeId: MY_MOD });
  });
});

describe('renameEntry', () => {
  it.each([
    ['fabric.json', 'json', 'src/main/java/com/example/fabric.json'],
    ['README', 'java', 'src/main/java/com/example/README'],
    [' Spaced.java ', 'java', 'src/main/java/com/example/ Spaced.java '],
  ])('a file renamed %o becomes %s', (name, language, path) => {
    expect(find(renameEntry(STARTER_PROJECT, MY_MOD, name), MY_MOD)).toMatchObject({ name, language, path });
  });

  it('ignores a blank name', () => {
    expect(renameEntry(STARTER_PROJECT, MY_MOD, '  \t')).toEqual(STARTER_PROJECT);
  });

  it('renames a folder without touching the paths below it', () => {
    const entries = renameEntry(STARTER_PROJECT, JAVA, 'kotlin');
    expect(find(entries, JAVA)).toMatchObject({ name: 'kotlin', path: 'src/main/kotlin', language: '' });
    expect(find(entries, MY_MOD).path).toBe('src/main/java/com/example/MyMod.java');
  });
});

describe('moveEntry', () => {
  it('moves java into resources, rewriting the paths below it', () => {
    const entries = moveEntry(STARTER_PROJECT, JAVA, RESOURCES);
    expect(find(entries, JAVA).path).toBe('src/main/resources/java');
    expect(find(entries, MY_MOD).path).toBe('src/main/resources/java/com/example/MyMod.java');
    expect(find(entries, MOD_JSON).path).toBe('src/main/resources/fabric.mod.json');
    expect(find(entries, MAIN).children).toEqual([RESOURCES]);
    expect(find(entries, RESOURCES).children).toEqual([MOD_JSON, JAVA]);
    expect(names(entries)).toEqual(['src', '  main', '    resources', '      java', '        MyMod.java', '      fabric.mod.json']);
  });

  it('opens a collapsed target', () => {
    const entries = moveEntry(toggleFolder(STARTER_PROJECT, RESOURCES), MY_MOD, RESOURCES);
    expect(find(entries, RESOURCES).expanded).toBe(true);
    expect(find(entries, MY_MOD).path).toBe('src/main/resources/MyMod.java');
  });

  it.each([
    ['a folder onto its own descendant', MAIN, JAVA],
    ['a folder onto itself', JAVA, JAVA],
    ['the top folder onto the bottom one', SRC, RESOURCES],
    ['anything onto a file', RESOURCES, MY_MOD],
    ['an empty id', '', RESOURCES],
    ['an id the project does not hold', 'file_999', RESOURCES],
  ])('refuses %s', (_name, dragged, target) => {
    expect(moveEntry(STARTER_PROJECT, dragged, target)).toEqual(STARTER_PROJECT);
  });
});

describe('treeRows', () => {
  it('lists folders first, then files, each by name, and hides collapsed children', () => {
    let entries: FileEntry[] = [...STARTER_PROJECT];
    for (const [id, isFolder] of [['b', false], ['a', true], ['C', false], ['z', true]] as const) {
      entries = createEntry(entries, JAVA, isFolder, id, 0).entries;
      entries = renameEntry(entries, id, isFolder ? `${id}-dir` : `${id}.java`);
    }
    entries = toggleFolder(entries, RESOURCES);
    expect(names(entries)).toEqual([
      'src',
      '  main',
      '    java',
      '      a-dir',
      '      z-dir',
      '      b.java',
      '      C.java',
      '      MyMod.java',
      '    resources',
    ]);
  });

  it('skips a child id that names no entry', () => {
    const entries = STARTER_PROJECT.map((e) => (e.id === RESOURCES ? { ...e, children: ['ghost', MOD_JSON] } : e));
    expect(names(entries).slice(-2)).toEqual(['    resources', '      fabric.mod.json']);
  });
});

describe('shownFile', () => {
  it('falls back to the first file, then to the sample MyMod.java outside the project', () => {
    expect(shownFile(STARTER_PROJECT, MOD_JSON)).toEqual({ file: find(STARTER_PROJECT, MOD_JSON), inProject: true });
    expect(shownFile(STARTER_PROJECT, 'gone').file.id).toBe(MY_MOD);
    const none = shownFile([], STARTER_ACTIVE_ID);
    expect(none.inProject).toBe(false);
    expect(none.file.content).toBe(MY_MOD_JAVA);
  });
});
