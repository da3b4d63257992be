import { describe, expect, it, vi } from 'vitest';
import { buildPaletteEntries, filterPaletteEntries } from './paletteEntries';

const ALL = ['Dashboard', 'My Mods', 'Profiles', 'Browse Mods', 'Publish Mod', 'Mod Creator', 'Settings'];

describe('palette filtering', () => {
  const entries = buildPaletteEntries(() => undefined);

  it.each([
    ['', ALL],
    ['   ', ALL],
    ['java', ['Mod Creator']],
    ['config', ['Profiles', 'Settings']],
    ['MODS', ['My Mods', 'Browse Mods', 'Mod Creator']],
    // Not trimmed: " home" only fits the description "Go to home".
    [' home', ['Dashboard']],
    ['modrinth', ['Browse Mods']],
    ['zzz', []],
  ])('%o keeps %o', (query, labels) => {
    expect(filterPaletteEntries(entries, query).map((e) => e.label)).toEqual(labels);
  });

  it('runs navigation with each entry’s page key', () => {
    const navigate = vi.fn();
    for (const entry of buildPaletteEntries(navigate)) entry.action();
    expect(navigate.mock.calls.map((c) => c[0])).toEqual([
      'dashboard', 'my-mods', 'profiles', 'browse', 'publish', 'mod-creator', 'settings',
    ]);
  });
});
