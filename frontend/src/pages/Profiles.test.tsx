import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ProfileRecord } from '../lib/profiles';
import type { ModInfo } from '../lib/types';
import { Profiles } from './Profiles';

const mod = (filename: string): ModInfo => ({ filename, size: 1, last_modified: 0, enabled: true });

const profile = (id: string, lastUsed: number, extra: Partial<ProfileRecord> = {}): ProfileRecord => ({
  id,
  name: id[0]!.toUpperCase() + id.slice(1),
  description: '',
  modFilenames: [],
  icon: 'cube',
  color: '#3b82f6',
  createdAt: lastUsed,
  lastUsed,
  ...extra,
});

// Stored order differs from most-recent-first order; two share a time.
const STORED = [
  profile('alpha', 1_000),
  profile('bravo', 3_000),
  profile('charlie', 2_000),
  profile('delta', 3_000),
];

function renderProfiles(stored?: ProfileRecord[], activeId?: string, mods: ModInfo[] = []) {
  if (stored) localStorage.setItem('kv:profiles', JSON.stringify(stored));
  if (activeId !== undefined) localStorage.setItem('kv:activeProfileId', activeId);
  const user = userEvent.setup();
  render(<Profiles mods={mods} />);
  return { user };
}

const cardNames = () => screen.getAllByRole('article').map((a) => a.getAttribute('aria-label'));
const card = (name: string) => within(screen.getByRole('article', { name }));
const activeCards = () => screen.queryAllByRole('button', { name: 'Active' });
const storedProfiles = (): ProfileRecord[] => JSON.parse(localStorage.getItem('kv:profiles') ?? '[]');

afterEach(() => {
  vi.useRealTimers();
});

describe('the cards', () => {
  it('shows the built-ins on first start with Performance active and Default without a menu', () => {
    renderProfiles();
    expect(cardNames()).toEqual(['Default', 'Performance', 'PvP']);
    expect(card('Performance').getByRole('button', { name: 'Active' })).toBeTruthy();
    expect(activeCards()).toHaveLength(1);
    expect(card('Performance').getByText('5 mods')).toBeTruthy();
    expect(card('Default').queryByRole('button', { name: 'Profile actions' })).toBeNull();
    expect(card('PvP').getByRole('button', { name: 'Profile actions' })).toBeTruthy();
  });

  it('sorts by last use, most recent first, keeping stored order for equal times', () => {
    renderProfiles(STORED, 'alpha');
    expect(cardNames()).toEqual(['Bravo', 'Delta', 'Charlie', 'Alpha']);
  });

  it('marks no card active when the stored id names no profile', () => {
    renderProfiles(STORED, 'gone');
    expect(activeCards()).toEqual([]);
  });

  it('activates a card, stamps its date and moves it to the front', async () => {
    vi.useFakeTimers({ now: new Date(2031, 4, 17, 12).getTime(), toFake: ['Date'] });
    const { user } = renderProfiles(STORED, 'bravo');
    await user.click(card('Alpha').getByRole('button', { name: 'Switch' }));
    expect(cardNames()).toEqual(['Alpha', 'Bravo', 'Delta', 'Charlie']);
    expect(card('Alpha').getByRole('button', { name: 'Active' })).toBeTruthy();
    expect(card('Alpha').getByTestId('profile-last-used').textContent).toBe(new Date(2031, 4, 17).toLocaleDateString());
    expect(localStorage.getItem('kv:activeProfileId')).toBe('alpha');
    expect(storedProfiles().find((p) => p.id === 'alpha')?.lastUsed).toBe(new Date(2031, 4, 17, 12).getTime());
  });

  it('duplicates PvP as an inactive copy with the same mods, icon and colour', async () => {
    const { user } = renderProfiles();
    await user.click(card('PvP').getByRole('button', { name: 'Profile actions' }));
    await user.click(screen.getByRole('menuitem', { name: 'Duplicate' }));
    expect(screen.queryByRole('menu')).toBeNull();
    const copy = storedProfiles().at(-1)!;
    expect(copy).toMatchObject({
      name: 'PvP (Copy)',
      modFilenames: ['sodium.jar', 'obsidian-hud.jar', 'lithium.jar'],
      icon: 'swords',
      color: '#ef4444',
    });
    expect(copy.id).toMatch(/^profile_/);
    expect(cardNames()[0]).toBe('PvP (Copy)');
    expect(card('PvP (Copy)').getByRole('button', { name: 'Switch' })).toBeTruthy();
    expect(localStorage.getItem('kv:activeProfileId')).toBeNull();
  });

  it.each([
    ['a card with one after it: to that one', 'Delta', 'Charlie'],
    ['the last card: to the one before', 'Alpha', 'Charlie'],
  ])('hands the keyboard on when it deletes %s', async (_case, going, beside) => {
    const { user } = renderProfiles(STORED, 'bravo');
    card(going).getByRole('button', { name: 'Profile actions' }).focus();
    await user.keyboard('{Enter}');
    await user.tab();
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'Delete' }));
    await user.keyboard('{Enter}');
    expect(cardNames()).not.toContain(going);
    expect(document.activeElement).toBe(card(beside).getByRole('button', { name: 'Switch' }));
  });

  it('deletes the active profile at once and activates the first one left in stored order', async () => {
    const { user } = renderProfiles(STORED, 'bravo');
    await user.click(card('Bravo').getByRole('button', { name: 'Profile actions' }));
    await user.click(screen.getByRole('menuitem', { name: 'Delete' }));
    expect(cardNames()).toEqual(['Delta', 'Charlie', 'Alpha']);
    // Alpha is first in storage though last in the grid.
    expect(card('Alpha').getByRole('button', { name: 'Active' })).toBeTruthy();
    expect(localStorage.getItem('kv:activeProfileId')).toBe('alpha');
    expect(storedProfiles().map((p) => p.id)).toEqual(['alpha', 'charlie', 'delta']);
  });
});

describe('the create dialog', () => {
  const dialog = () => within(screen.getByRole('dialog', { name: 'Create new profile' }));

  it('refuses a blank name and stores nothing', async () => {
    const { user } = renderProfiles();
    await user.click(screen.getByRole('button', { name: 'New profile' }));
    await user.type(dialog().getByLabelText('Name'), '   ');
    await user.click(dialog().getByRole('button', { name: 'Create profile' }));
    expect(dialog().getByText('Name is required')).toBeTruthy();
    expect(localStorage.getItem('kv:profiles')).toBeNull();
    expect(cardNames()).toHaveLength(3);
  });

  it('saves trimmed texts with the chosen mods, icon and colour, first in the grid but not active', async () => {
    const { user } = renderProfiles(undefined, undefined, [mod('sodium.jar'), mod('iris.jar'), mod('lithium.jar')]);
    await user.click(screen.getByRole('button', { name: 'New profile' }));
    await user.click(dialog().getByRole('button', { name: 'Create profile' }));
    expect(dialog().getByText('Name is required')).toBeTruthy();

    await user.type(dialog().getByLabelText('Name'), '  Survival Pack  ');
    await user.type(dialog().getByLabelText('Description'), '   ');
    await user.click(dialog().getByRole('checkbox', { name: 'lithium.jar' }));
    await user.click(dialog().getByRole('checkbox', { name: 'sodium.jar' }));
    await user.click(dialog().getByRole('checkbox', { name: 'iris.jar' }));
    await user.click(dialog().getByRole('checkbox', { name: 'iris.jar' }));
    expect(dialog().getByText('Included mods (2)')).toBeTruthy();
    await user.click(dialog().getByRole('button', { name: 'compass' }));
    await user.click(dialog().getByRole('button', { name: '#14b8a6' }));
    await user.click(dialog().getByRole('button', { name: 'Create profile' }));

    expect(screen.queryByRole('dialog')).toBeNull();
    expect(storedProfiles().at(-1)).toMatchObject({
      name: 'Survival Pack',
      description: '',
      modFilenames: ['lithium.jar', 'sodium.jar'],
      icon: 'compass',
      color: '#14b8a6',
    });
    expect(cardNames()[0]).toBe('Survival Pack');
    expect(card('Performance').getByRole('button', { name: 'Active' })).toBeTruthy();

    // The next dialog starts empty but keeps the icon and colour.
    await user.click(screen.getByRole('button', { name: 'New profile' }));
    expect((dialog().getByLabelText('Name') as HTMLInputElement).value).toBe('');
    expect(dialog().queryByText('Name is required')).toBeNull();
    expect(dialog().getByText('Included mods (0)')).toBeTruthy();
    expect(dialog().getByRole('button', { name: 'compass' }).getAttribute('aria-pressed')).toBe('true');
    expect(dialog().getByRole('button', { name: '#14b8a6' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('keeps what was typed when closed by the backdrop or the close button', async () => {
    const { user } = renderProfiles();
    await user.click(screen.getByRole('button', { name: 'New profile' }));
    expect(dialog().getByText('No mods installed')).toBeTruthy();
    await user.type(dialog().getByLabelText('Name'), 'Half-typed');
    await user.click(screen.getByTestId('dialog-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'New profile' }));
    expect((dialog().getByLabelText('Name') as HTMLInputElement).value).toBe('Half-typed');
    await user.click(dialog().getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem('kv:profiles')).toBeNull();
  });
});
