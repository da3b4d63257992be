import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MarketplaceMod, ModrinthSearchResult } from '../lib/types';
import { deferred, installBridge, type Handler } from '../test/fakeBridge';
import { searchResults, versionWithPrimary, versionWithoutPrimary } from '../test/modrinthFixtures';
import { BrowseMods } from './BrowseMods';

const IRIS = searchResults[2]!;

const MARKET: MarketplaceMod[] = [
  {
    id: 'mk_101',
    name: 'Cozy Lanterns',
    author: 'emberlight',
    description: 'Hanging lanterns that sway in the wind.',
    mod_type: 'jar',
    download_count: 1500,
    thumbnail_url: 'https://market.example/thumbs/cozy-lanterns.png',
  },
  {
    id: 'mk_102',
    name: 'Quiet Nights',
    author: 'nox',
    description: 'A config that turns down ambient cave sounds.',
    mod_type: 'config',
    download_count: 999,
    thumbnail_url: null,
  },
];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  vi.useRealTimers();
});

/** Lets answers arrive and time pass, inside act. */
const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

function show(handlers: Record<string, Handler> = {}, stored: Record<string, unknown> = {}) {
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, JSON.stringify(value));
  const fake = installBridge({
    get_marketplace_mods: () => MARKET,
    search_modrinth: () => searchResults,
    ...handlers,
  });
  render(<BrowseMods />);
  const searches = () => fake.calls.filter((c) => c.cmd === 'search_modrinth').map((c) => c.args);
  return { ...fake, searches };
}

const names = () => screen.queryAllByTestId('catalogue-card').map((c) => within(c).getAllByText(/./)[0]!.textContent);
const field = () => screen.getByPlaceholderText('Search marketplace & Modrinth...');
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });
const sodiumSearch = { query: 'sodium', gameVersion: null, loader: null };

describe('Browse searches', () => {
  it('starts the marketplace list and a "sodium" search together, then searches "sodium" again', async () => {
    const market = deferred<MarketplaceMod[]>();
    const first = deferred<ModrinthSearchResult[]>();
    const { calls, searches } = show({ get_marketplace_mods: () => market.promise, search_modrinth: () => first.promise });
    expect(calls.map((c) => c.cmd)).toEqual(['get_marketplace_mods', 'search_modrinth']);
    expect(searches()).toEqual([sodiumSearch]);
    expect(screen.getAllByTestId('browse-placeholder')).toHaveLength(6);

    market.resolve(MARKET);
    await settle();
    expect(names()).toEqual(['Cozy Lanterns', 'Quiet Nights']);
    expect(screen.getByText('Searching Modrinth...')).toBeTruthy();

    first.resolve(searchResults);
    await settle();
    expect(searches()).toEqual([sodiumSearch, sodiumSearch]);
    await settle();
    expect(names()).toEqual(['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders']);
    expect(screen.queryByText('Searching Modrinth...')).toBeNull();
  });

  it('searches a stored text 300 ms after the first search, with the stored filters', async () => {
    const { searches } = show(
      { search_modrinth: ({ query }) => (query === 'sodium' ? searchResults : []) },
      { 'browse:search': 'lithium', 'browse:gameVersion': '1.21.4', 'browse:loader': 'fabric' },
    );
    await settle();
    expect(searches()).toEqual([{ query: 'sodium', gameVersion: '1.21.4', loader: 'fabric' }]);
    // The text filter already hides the "sodium" answers that do not hold "lithium".
    expect(names()).toEqual([]);
    expect(screen.getByText('No mods found')).toBeTruthy();
    expect(screen.getByText('Try a different search or adjust filters')).toBeTruthy();
    await settle(299);
    expect(searches()).toHaveLength(1);
    await settle(1);
    expect(searches()[1]).toEqual({ query: 'lithium', gameVersion: '1.21.4', loader: 'fabric' });
  });

  it('debounces typing into one search of the whole text; an empty field searches "sodium" at once', async () => {
    const { searches } = show();
    await settle();
    expect(searches()).toHaveLength(2);
    type('i');
    await settle(100);
    type('ir');
    await settle(100);
    type('iri');
    await settle(299);
    expect(searches()).toHaveLength(2);
    await settle(1);
    expect(searches().slice(2)).toEqual([{ query: 'iri', gameVersion: null, loader: null }]);
    expect(localStorage.getItem('browse:search')).toBe('"iri"');
    type('');
    await settle();
    expect(searches().slice(3)).toEqual([sodiumSearch]);
  });

  it('sends the text trimmed but filters with it as typed', async () => {
    const { searches } = show();
    await settle();
    type(' sodium ');
    await settle(300);
    expect(searches().at(-1)).toEqual(sodiumSearch);
    expect(names()).toEqual([]);
    type('sodium');
    await settle(300);
    expect(names()).toEqual(['Sodium']);
  });

  it('searches again when a filter changes, and leaves the marketplace unfiltered', async () => {
    const { searches, calls } = show();
    await settle();
    fireEvent.change(screen.getByLabelText('Game version'), { target: { value: '1.20.1' } });
    await settle();
    fireEvent.change(screen.getByLabelText('Loader'), { target: { value: 'forge' } });
    await settle();
    expect(searches().slice(2)).toEqual([
      { query: 'sodium', gameVersion: '1.20.1', loader: null },
      { query: 'sodium', gameVersion: '1.20.1', loader: 'forge' },
    ]);
    expect(calls.filter((c) => c.cmd === 'get_marketplace_mods')).toHaveLength(1);
    expect(JSON.parse(localStorage.getItem('browse:loader')!)).toBe('forge');
    expect(within(screen.getByLabelText('Loader')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'Any loader', 'Fabric', 'Forge', 'Neoforge',
    ]);
  });

  it.each([
    ['the older answer first', ['older', 'newer']],
    ['the older answer last', ['newer', 'older']],
  ])('keeps the newest search with %s', async (_name, order) => {
    const extras = { ...IRIS, id: 'modrinth_extras', name: 'Iris Extras', project_id: 'extras' };
    const pending = { older: deferred<ModrinthSearchResult[]>(), newer: deferred<ModrinthSearchResult[]>() };
    show({
      search_modrinth: ({ query }) =>
        query === 'sodium' ? searchResults : (query === 'iris' ? pending.older : pending.newer).promise,
    });
    await settle();
    type('iris');
    await settle(300);
    type('ir');
    await settle(300);
    const answers = { older: [IRIS, extras], newer: [IRIS] };
    for (const which of order as ('older' | 'newer')[]) {
      pending[which].resolve(answers[which]);
      await settle();
      // The mark follows the newest search alone.
      expect(Boolean(screen.queryByText('Searching Modrinth...'))).toBe(which === 'older' && order[0] === 'older');
      expect(names()).toEqual(['Iris Shaders']);
    }
  });

  it('shows a failed search as the fixed notice and empties the Modrinth results', async () => {
    let fail = false;
    show({
      search_modrinth: () => {
        if (fail) throw 'Modrinth search failed: 503 Service Unavailable';
        return searchResults;
      },
    });
    await settle();
    expect(names()).toHaveLength(5);
    fail = true;
    type('sod');
    await settle(300);
    expect(screen.getByText('Failed to search Modrinth')).toBeTruthy();
    expect(screen.queryByText(/503/)).toBeNull();
    expect(names()).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByText('Failed to search Modrinth')).toBeNull();
  });

  it('keeps a failed marketplace list in view through the searches until it is dismissed', async () => {
    let failSearch = false;
    show(
      {
        get_marketplace_mods: () => { throw 'Failed to fetch mods: error sending request'; },
        search_modrinth: () => {
          if (failSearch) throw 'Modrinth search failed: 503 Service Unavailable';
          return searchResults;
        },
      },
      { 'browse:sourceFilter': 'marketplace' },
    );
    await settle();
    await settle();
    // Both start-up searches have run.
    expect(screen.getByText('Failed to fetch mods: error sending request')).toBeTruthy();
    expect(screen.getByText('No mods found')).toBeTruthy();

    // A failed search adds its own notice beside it; the next search clears only that one.
    failSearch = true;
    type('sod');
    await settle(300);
    expect(screen.getAllByRole('alert').map((a) => a.firstChild!.textContent)).toEqual([
      'Failed to fetch mods: error sending request',
      'Failed to search Modrinth',
    ]);
    failSearch = false;
    type('sodi');
    await settle(300);
    expect(screen.getAllByRole('alert').map((a) => a.firstChild!.textContent)).toEqual([
      'Failed to fetch mods: error sending request',
    ]);

    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the marketplace failure while the first search still runs', async () => {
    const first = deferred<ModrinthSearchResult[]>();
    show({ get_marketplace_mods: () => { throw 'Failed to fetch mods: error sending request'; }, search_modrinth: () => first.promise });
    await settle();
    expect(screen.getByText('Failed to fetch mods: error sending request')).toBeTruthy();
  });
});

describe('Browse list', () => {
  it.each([
    ['all', ['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders'], 'All'],
    ['marketplace', ['Cozy Lanterns', 'Quiet Nights'], 'Marketplace'],
    ['modrinth', ['Fabric API', 'Sodium', 'Iris Shaders'], 'Modrinth'],
    ['everything', ['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders'], null],
  ])('source tab %s shows its entries', async (tab, expected, marked) => {
    show({}, { 'browse:sourceFilter': tab });
    await settle();
    expect(names()).toEqual(expected);
    const selected = screen.getAllByRole('tab').filter((t) => t.getAttribute('aria-selected') === 'true');
    expect(selected.map((t) => t.textContent)).toEqual(marked ? [marked] : []);
  });

  it('switches tabs and remembers the choice', async () => {
    show();
    await settle();
    fireEvent.click(screen.getByRole('tab', { name: 'Modrinth' }));
    expect(names()).toEqual(['Fabric API', 'Sodium', 'Iris Shaders']);
    expect(localStorage.getItem('browse:sourceFilter')).toBe('"modrinth"');
  });

  it.each([
    ['relevance', ['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders']],
    ['newest', ['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders']],
    ['updated', ['Cozy Lanterns', 'Quiet Nights', 'Fabric API', 'Sodium', 'Iris Shaders']],
    ['downloads', ['Fabric API', 'Sodium', 'Iris Shaders', 'Cozy Lanterns', 'Quiet Nights']],
  ])('sort %s', async (mode, expected) => {
    show({}, { 'browse:sortMode': mode });
    await settle();
    expect(names()).toEqual(expected);
  });

  it('interleaves both sources by downloads, equal counts in merged order', async () => {
    const popular = { ...MARKET[0]!, id: 'mk_9', name: 'Popular Pack', download_count: 2_661_759 };
    show({ get_marketplace_mods: () => [...MARKET, popular] }, { 'browse:sortMode': 'downloads' });
    await settle();
    expect(names()).toEqual(['Fabric API', 'Popular Pack', 'Sodium', 'Iris Shaders', 'Cozy Lanterns', 'Quiet Nights']);
  });

  it('draws each card from its record', async () => {
    show();
    await settle();
    const card = (name: string) => screen.getAllByTestId('catalogue-card').find((c) => within(c).queryByText(name))!;
    const lanterns = within(card('Cozy Lanterns'));
    expect(lanterns.getByText('1.5k')).toBeTruthy();
    expect(lanterns.getByText('JAR')).toBeTruthy();
    expect(lanterns.getByText('by emberlight')).toBeTruthy();
    expect(lanterns.getByRole('img').getAttribute('src')).toBe('https://market.example/thumbs/cozy-lanterns.png');
    const nights = within(card('Quiet Nights'));
    expect(nights.getByText('999')).toBeTruthy();
    expect(nights.getByText('CFG')).toBeTruthy();
    expect(nights.queryByRole('img')).toBeNull();
    const sodium = within(card('Sodium'));
    expect(sodium.getByText('2661.8k')).toBeTruthy();
    expect(sodium.getByText('FABRIC')).toBeTruthy();
    expect(sodium.getByText('MODRINTH')).toBeTruthy();
    expect(sodium.getByRole('img').getAttribute('src')).toBe('https://cdn.modrinth.com/data/AANobbMI/icon.png');

    // A picture that cannot be loaded gives way to the box of a card without one.
    expect(card('Quiet Nights').querySelector('.lucide-box')).toBeTruthy();
    fireEvent.error(sodium.getByRole('img'));
    expect(sodium.queryByRole('img')).toBeNull();
    expect(card('Sodium').querySelector('.lucide-box')).toBeTruthy();
  });

  it('reads a stored value of the wrong kind as its default', async () => {
    const { searches } = show({}, { 'browse:search': 42, 'browse:sourceFilter': ['x'], 'browse:sortMode': null });
    await settle();
    expect(names()).toHaveLength(5);
    expect(searches()).toEqual([sodiumSearch, sodiumSearch]);
    expect((field() as HTMLInputElement).value).toBe('');
  });
});

describe('marketplace install', () => {
  it('remembers the picture under the saved file name, and not without a picture', async () => {
    const { calls } = show({
      download_marketplace_mod: ({ modId }) =>
        modId === 'mk_101' ? 'C:\\Users\\p\\AppData\\Roaming\\Kestrovane\\mods\\cozy-lanterns-2.1.jar' : '/home/p/.config/Kestrovane/mods/quiet-nights.json',
    });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Cozy Lanterns' }));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Quiet Nights' }));
    await settle();
    expect(calls.filter((c) => c.cmd === 'download_marketplace_mod').map((c) => c.args)).toEqual([{ modId: 'mk_101' }, { modId: 'mk_102' }]);
    expect(JSON.parse(localStorage.getItem('mod_meta')!)).toEqual({
      'cozy-lanterns-2.1.jar': { name: 'Cozy Lanterns', thumbnailUrl: 'https://market.example/thumbs/cozy-lanterns.png' },
    });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('uses the mod name when the path ends in a separator', async () => {
    show({ download_marketplace_mod: () => '/home/p/.config/Kestrovane/mods/' });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Cozy Lanterns' }));
    await settle();
    expect(Object.keys(JSON.parse(localStorage.getItem('mod_meta')!))).toEqual(['Cozy Lanterns']);
  });

  it('runs one install at a time and disables only its own card', async () => {
    const download = deferred<string>();
    const { calls } = show({ download_marketplace_mod: () => download.promise });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Cozy Lanterns' }));
    expect((screen.getByRole('button', { name: 'Install Cozy Lanterns' }) as HTMLButtonElement).disabled).toBe(true);
    const other = screen.getByRole('button', { name: 'Install Quiet Nights' }) as HTMLButtonElement;
    expect(other.disabled).toBe(false);
    fireEvent.click(other);
    expect(calls.filter((c) => c.cmd === 'download_marketplace_mod')).toHaveLength(1);
    download.resolve('/mods/cozy.jar');
    await settle();
    expect((screen.getByRole('button', { name: 'Install Cozy Lanterns' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('reports a failure in its own words and clears it when the next install starts', async () => {
    const next = deferred<string>();
    let answer: () => unknown = () => {
      throw 'Download failed: 404';
    };
    show({ download_marketplace_mod: () => answer() });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Quiet Nights' }));
    await settle();
    expect(screen.getByText('Failed to download Quiet Nights. Check your connection.')).toBeTruthy();
    expect(screen.queryByText(/404/)).toBeNull();
    answer = () => next.promise;
    fireEvent.click(screen.getByRole('button', { name: 'Install Cozy Lanterns' }));
    expect(screen.queryByText(/Failed to download/)).toBeNull();
  });

  it('installs over an unreadable mod_meta without writing or showing anything', async () => {
    localStorage.setItem('mod_meta', 'not json');
    const { calls } = show({ download_marketplace_mod: () => '/mods/cozy.jar' });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Install Cozy Lanterns' }));
    await settle();
    expect(calls.map((c) => c.cmd)).toContain('download_marketplace_mod');
    expect(localStorage.getItem('mod_meta')).toBe('not json');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('Modrinth versions dialog', () => {
  const openSodium = async (versions: () => unknown, more: Record<string, Handler> = {}) => {
    const fake = show({ get_modrinth_versions: versions, ...more }, { 'browse:sourceFilter': 'modrinth', 'browse:gameVersion': '1.21.4' });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Choose a version of Sodium' }));
    await settle();
    return { ...fake, dialog: within(screen.getByRole('dialog', { name: 'Sodium' })) };
  };
  const installButton = () => screen.getByRole('button', { name: /^(Install |Select a file|Downloading)/ }) as HTMLButtonElement;

  it('lists every version of the project and preselects the first primary file', async () => {
    const { calls, dialog } = await openSodium(() => [versionWithoutPrimary, versionWithPrimary]);
    expect(calls.find((c) => c.cmd === 'get_modrinth_versions')?.args).toEqual({ projectId: 'AANobbMI', gameVersion: null, loader: null });
    expect(dialog.getByText('by jellysquid3 · Modrinth')).toBeTruthy();
    expect(dialog.getByText('Version 1.0.0 · 1.16.5, 1.17.1 · fabric, forge')).toBeTruthy();
    expect(dialog.getByText('MOTD.gg 1.0.0 · 1.20.1 · spigot')).toBeTruthy();
    expect(dialog.getByText('1072 KB')).toBeTruthy();
    expect(dialog.getByText('41 KB')).toBeTruthy();
    expect(dialog.getAllByText('PRIMARY')).toHaveLength(1);
    expect(installButton().textContent).toBe('Install motdgg-1.0.0.jar');
    expect(dialog.getByRole('button', { name: /^motdgg-1\.0\.0\.jar/ }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(dialog.getByRole('button', { name: /^my_file\.jar/ }));
    expect(installButton().textContent).toBe('Install my_file.jar');
  });

  it.each([
    ['no primary file anywhere: the first file of the first version', () => [versionWithoutPrimary], 'Install my_file.jar', false],
    ['a first version without files', () => [{ ...versionWithoutPrimary, files: [] }], 'Select a file', true],
  ])('%s', async (_name, versions, label, disabled) => {
    await openSodium(versions);
    expect(installButton().textContent).toBe(label);
    expect(installButton().disabled).toBe(disabled);
  });

  it.each([
    ['an empty answer', () => [], 'No compatible versions found for this mod.', false],
    ['a rejection', () => { throw 'Failed to fetch versions: 500'; }, 'Failed to fetch versions: 500', true],
    ['a rejection without text', () => { throw ''; }, 'Failed to load versions', true],
  ])('shows %s with an empty list', async (_name, versions, text, logged) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { dialog } = await openSodium(versions);
    expect(dialog.getByRole('alert').textContent).toBe(text);
    expect(dialog.getByText('No compatible versions found')).toBeTruthy();
    expect(installButton().textContent).toBe('Select a file');
    expect(log.mock.calls.some((c) => c[0] === 'Version fetch error:')).toBe(logged);
  });

  it('installs the chosen file, remembers the icon under its name and closes', async () => {
    const download = deferred<string>();
    const { calls } = await openSodium(() => [versionWithPrimary], { download_modrinth_mod: () => download.promise });
    fireEvent.click(installButton());
    expect(installButton().textContent).toBe('Downloading...');
    expect(installButton().disabled).toBe(true);
    download.resolve('/home/p/.config/Kestrovane/mods/motdgg-1.0.0.jar');
    await settle();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(calls.find((c) => c.cmd === 'download_modrinth_mod')?.args).toEqual({
      url: 'https://cdn.modrinth.com/data/VPo0otUH/versions/moYTqMH3/motdgg-1.0.0.jar',
      filename: 'motdgg-1.0.0.jar',
    });
    expect(JSON.parse(localStorage.getItem('mod_meta')!)).toEqual({
      'motdgg-1.0.0.jar': { name: 'Sodium', thumbnailUrl: 'https://cdn.modrinth.com/data/AANobbMI/icon.png' },
    });
  });

  it('stays open with its own words when the download fails', async () => {
    await openSodium(() => [versionWithPrimary], { download_modrinth_mod: () => { throw 'HTTP 403'; } });
    fireEvent.click(installButton());
    await settle();
    const dialog = within(screen.getByRole('dialog'));
    expect(dialog.getByRole('alert').textContent).toBe('Download failed. Check your connection and try again.');
    expect(installButton().textContent).toBe('Install motdgg-1.0.0.jar');
  });

  it('closes on the dimmed area but not on the panel, and a running download still lands', async () => {
    const download = deferred<string>();
    await openSodium(() => [versionWithPrimary], { download_modrinth_mod: () => download.promise });
    fireEvent.click(screen.getByRole('dialog'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(installButton());
    fireEvent.click(screen.getByTestId('versions-overlay'));
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Choose a version of Iris Shaders' }));
    await settle();
    download.resolve('/mods/motdgg-1.0.0.jar');
    await settle();
    // The late success is remembered and does not close the dialog opened since.
    expect(screen.getByRole('dialog', { name: 'Iris Shaders' })).toBeTruthy();
    expect(Object.keys(JSON.parse(localStorage.getItem('mod_meta')!))).toEqual(['motdgg-1.0.0.jar']);
  });
});
