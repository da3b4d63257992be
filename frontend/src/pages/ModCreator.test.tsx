import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ModCreator } from './ModCreator';

// jsdom lays nothing out; the editor only needs these to answer something.
Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
Range.prototype.getBoundingClientRect = () => new DOMRect();

function open(storage: Record<string, string> = {}) {
  for (const [k, v] of Object.entries(storage)) localStorage.setItem(k, v);
  const user = userEvent.setup();
  const view = render(<ModCreator />);
  return { user, ...view };
}

const tabNames = () => screen.queryAllByRole('tab').map((t) => t.textContent);
const status = () => screen.getByTestId('creator-status');
const editorText = (container: HTMLElement) => container.querySelector('.cm-content')!.textContent;
const row = (name: string) => within(screen.getByRole('tree')).getByRole('treeitem', { name });

describe('toolbar', () => {
  it('shows the sample project with MyMod.java and its one error', () => {
    const { container } = open();
    expect(tabNames()).toEqual(['MyMod.java', 'fabric.mod.json']);
    expect(screen.getByRole('tab', { name: 'MyMod.java' }).getAttribute('aria-selected')).toBe('true');
    expect(screen.getByRole('button', { name: /error/ }).textContent).toBe('1 error');
    expect(within(screen.getByTestId('problems-panel')).getByText('Ln 22, Col 18')).toBeTruthy();
    expect(within(status()).getByLabelText('1 errors')).toBeTruthy();
    expect(editorText(container)).toContain('package com.example;');
  });

  it('switches files from the tabs, with language, counts and text following', async () => {
    const { user, container } = open();
    await user.click(screen.getByRole('tab', { name: 'fabric.mod.json' }));
    expect(screen.getByRole('button', { name: 'Clean' })).toBeTruthy();
    expect(within(status()).getByText('JSON')).toBeTruthy();
    expect(within(status()).getByText('No issues')).toBeTruthy();
    expect(within(screen.getByTestId('problems-panel')).queryAllByRole('listitem')).toEqual([]);
    expect(editorText(container)).toContain('"schemaVersion": 1');
  });

  it('closes a tab by deleting its file and shows the first remaining one', async () => {
    const { user } = open();
    await user.click(screen.getByRole('button', { name: 'Close MyMod.java' }));
    expect(tabNames()).toEqual(['fabric.mod.json']);
    expect(screen.getByRole('tab', { name: 'fabric.mod.json' }).getAttribute('aria-selected')).toBe('true');
    expect(within(screen.getByRole('tree')).queryByText('MyMod.java')).toBeNull();
  });

  it.each([
    ['the first tab: to the next one', 'MyMod.java', () => screen.getByRole('tab', { name: 'fabric.mod.json' })],
    ['the last tab: to the one before', 'fabric.mod.json', () => screen.getByRole('tab', { name: 'MyMod.java' })],
  ])('hands the keyboard on when it closes %s', async (_case, closing, next) => {
    const { user } = open();
    screen.getByRole('button', { name: `Close ${closing}` }).focus();
    await user.keyboard('{Enter}');
    expect(tabNames()).not.toContain(closing);
    expect(document.activeElement).toBe(next());
  });

  it('hands the keyboard to "New file" when the last tab closes, and leaves it alone when a click closes one', async () => {
    const { user } = open();
    const newFile = () => within(screen.getByTestId('file-tabs')).getByRole('button', { name: 'New file' });
    const typing = screen.getByRole('tab', { name: 'fabric.mod.json' });
    typing.focus();
    // The pointer's close, with the keyboard elsewhere: it stays there.
    fireEvent.click(screen.getByRole('button', { name: 'Close MyMod.java' }));
    expect(document.activeElement).toBe(typing);
    screen.getByRole('button', { name: 'Close fabric.mod.json' }).focus();
    await user.keyboard('{Enter}');
    expect(tabNames()).toEqual([]);
    expect(document.activeElement).toBe(newFile());
  });

  it('adds a new file at the root, active and ready to be named', async () => {
    const { user } = open();
    await user.click(screen.getAllByRole('button', { name: 'New file' })[0]!);
    expect(tabNames()).toEqual(['MyMod.java', 'fabric.mod.json', 'NewFile6.java']);
    expect(screen.getByRole('tab', { name: 'NewFile6.java' }).getAttribute('aria-selected')).toBe('true');
    const field = screen.getByRole('textbox', { name: 'New name' }) as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 'NewFile6.java'.length]);
    await user.keyboard('Blocks.json{Enter}');
    expect(tabNames()).toEqual(['MyMod.java', 'fabric.mod.json', 'Blocks.json']);
    expect(within(status()).getByText('JSON')).toBeTruthy();
  });

  it.each([
    ['24', 'Increase font size', 24],
    ['10', 'Decrease font size', 10],
    ['13', 'Increase font size', 14],
    [undefined, 'Decrease font size', 12],
  ])('font size %s, pressing %s, gives %i and stores it', async (stored, button, size) => {
    const { user } = open(stored === undefined ? {} : { 'modcreator:fontSize': stored });
    await user.click(screen.getByRole('button', { name: button }));
    expect(screen.getByRole('group', { name: 'Font size' }).textContent).toBe(String(size));
    expect(localStorage.getItem('modcreator:fontSize')).toBe(String(size));
  });

  it('hides and shows the explorer and the problems panel, and remembers both', async () => {
    const { user } = open({ 'modcreator:showDiagnostics': 'false' });
    expect(screen.queryByTestId('problems-panel')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Toggle file explorer' }));
    expect(screen.queryByTestId('explorer')).toBeNull();
    expect(localStorage.getItem('modcreator:showFileTree')).toBe('false');
    await user.click(screen.getByRole('button', { name: '1 error' }));
    expect(screen.getByTestId('problems-panel')).toBeTruthy();
    expect(localStorage.getItem('modcreator:showDiagnostics')).toBe('true');
  });
});

describe('Build', () => {
  it('reports after 600 ms, disabled meanwhile, and brings back the problems panel', async () => {
    const { user } = open({ 'modcreator:showDiagnostics': 'false' });
    await user.click(screen.getByRole('button', { name: 'Build' }));
    const busy = screen.getByRole('button', { name: 'Building…' }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    expect(screen.queryByRole('status')).toBeNull();
    expect((await screen.findByRole('status')).textContent).toBe('Build failed — 1 error');
    expect(screen.getByTestId('problems-panel')).toBeTruthy();
    expect(localStorage.getItem('modcreator:showDiagnostics')).toBe('true');
    await user.click(screen.getByRole('button', { name: 'Dismiss build message' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('with no file left: empty tab strip, the sample text shown, and a clean build', async () => {
    const { user, container } = open();
    fireEvent.contextMenu(row('src'));
    await user.click(screen.getByRole('menuitem', { name: 'Delete' }));
    expect(tabNames()).toEqual([]);
    expect(screen.queryAllByRole('treeitem')).toEqual([]);
    expect(editorText(container)).toContain('public class MyMod implements ModInitializer {');
    expect(screen.getByRole('button', { name: '1 error' })).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Build' }));
    expect((await screen.findByRole('status')).textContent).toBe('Build succeeded — no issues found');
  });
});

describe('explorer context menu', () => {
  const items = () => screen.getAllByRole('menuitem').map((i) => i.textContent);

  it.each([
    ['the empty area', () => screen.getByRole('tree'), ['New File', 'New Folder']],
    ['a folder', () => row('java'), ['New File', 'New Folder', 'Rename', 'Delete']],
    ['a file', () => row('MyMod.java'), ['Rename', 'Delete']],
  ])('on %s offers its items at the pointer', (_name, target, expected) => {
    open();
    fireEvent.contextMenu(target(), { clientX: 40, clientY: 120 });
    expect(items()).toEqual(expected);
    const { left, top } = screen.getByRole('menu').style;
    expect([left, top]).toEqual(['40px', '120px']);
  });

  it('closes on a press outside or Escape, but only once 10 ms have passed', async () => {
    open();
    fireEvent.contextMenu(row('java'));
    fireEvent.mouseDown(document.body);
    expect(screen.getByRole('menu')).toBeTruthy();
    await act(() => new Promise((r) => setTimeout(r, 20)));
    fireEvent.mouseDown(screen.getByRole('menuitem', { name: 'Rename' }));
    expect(screen.getByRole('menu')).toBeTruthy();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();

    fireEvent.contextMenu(row('java'));
    await act(() => new Promise((r) => setTimeout(r, 20)));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('creates inside the folder, expanding it, and renames from the menu', async () => {
    const { user } = open();
    await user.click(row('java'));
    expect(row('java').getAttribute('aria-expanded')).toBe('false');
    fireEvent.contextMenu(row('java'));
    await user.click(screen.getByRole('menuitem', { name: 'New File' }));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(row('java').getAttribute('aria-expanded')).toBe('true');
    await user.keyboard('Items.java{Enter}');
    expect(row('Items.java').style.paddingLeft).toBe('56px');

    fireEvent.contextMenu(row('Items.java'));
    await user.click(screen.getByRole('menuitem', { name: 'Rename' }));
    await user.keyboard('{Escape}');
    expect(row('Items.java')).toBeTruthy();
    fireEvent.contextMenu(row('Items.java'));
    await user.click(screen.getByRole('menuitem', { name: 'Rename' }));
    await user.keyboard('   ');
    await user.click(row('MyMod.java')); // leaving the field confirms: blank changes nothing
    expect(row('Items.java')).toBeTruthy();
    expect(screen.queryByRole('textbox', { name: 'New name' })).toBeNull();
  });

  it('opens no menu of its own in the editor', () => {
    const { container } = open();
    fireEvent.contextMenu(container.querySelector('.cm-content')!);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});
