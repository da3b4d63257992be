import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { installBridge } from './test/fakeBridge';

const mod = (filename: string) => ({ filename, size: 1, last_modified: 0, enabled: true });

function startApp(handlers: Parameters<typeof installBridge>[0] = {}) {
  localStorage.setItem('kv:onboarding.complete', 'true');
  const fake = installBridge(handlers);
  const user = userEvent.setup();
  render(<App />);
  return { ...fake, user };
}

const heading = () => screen.getByRole('heading', { level: 1 });

describe('start-up', () => {
  it('runs the three calls and shows what they found', async () => {
    const { calls } = startApp({
      detect_minecraft_dir: () => '/home/me/.minecraft',
      detect_fabric_dir: () => false,
      list_installed_mods: () => [mod('a.jar'), mod('b.jar')],
    });
    // Home, the page shown, reads the stored account for itself.
    const startup = calls.map((c) => c.cmd).filter((cmd) => cmd !== 'get_mc_profile');
    expect(startup.sort()).toEqual(['detect_fabric_dir', 'detect_minecraft_dir', 'list_installed_mods']);
    expect(calls.every((c) => Object.keys(c.args).length === 0)).toBe(true);
    expect(await screen.findByText('2 mods')).toBeTruthy();
    expect(screen.getByText("Fabric loader not installed — Minecraft won't launch")).toBeTruthy();
  });

  it('logs each failure to the console and keeps the empty snapshot', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    startApp({
      detect_minecraft_dir: () => {
        throw 'Could not find app data dir';
      },
      detect_fabric_dir: () => {
        throw 'no versions';
      },
      list_installed_mods: () => {
        throw 'Mods folder not found';
      },
    });
    await waitFor(() => expect(log).toHaveBeenCalledTimes(3));
    expect(log.mock.calls).toEqual(
      expect.arrayContaining([
        ['detectMinecraftDir failed:', 'Could not find app data dir'],
        ['detectFabricDir failed:', 'no versions'],
        ['listInstalledMods failed:', 'Mods folder not found'],
      ]),
    );
    expect(screen.getByText('0 mods')).toBeTruthy();
    expect(screen.queryByText(/Fabric loader not installed/)).toBeNull();
  });

  it('shows no banner when Fabric is installed', async () => {
    startApp({ detect_minecraft_dir: () => '/mc', detect_fabric_dir: () => true, list_installed_mods: () => [mod('a.jar')] });
    expect(await screen.findByText('1 mod')).toBeTruthy();
    expect(screen.queryByText(/Fabric loader not installed/)).toBeNull();
  });

  it('sends the banner’s button to Settings', async () => {
    const { user } = startApp({ detect_minecraft_dir: () => '/mc' });
    await user.click(await screen.findByRole('button', { name: 'Install in Settings' }));
    expect(await screen.findByRole('heading', { name: 'Settings' })).toBeTruthy();
    expect(localStorage.getItem('app:currentPage')).toBe('settings');
  });
});

describe('current page', () => {
  it.each([
    [null, 'Dashboard', 'dashboard'],
    ['', 'Dashboard', 'dashboard'],
    ['nowhere', 'Dashboard', 'dashboard'],
    ['my-mods', 'My mods', 'my-mods'],
    ['publish', 'Publish a mod', 'publish'],
  ])('stored %o opens %s and stores %s', async (stored, title, key) => {
    if (stored !== null) localStorage.setItem('app:currentPage', stored);
    startApp();
    expect(await screen.findByRole('heading', { name: title })).toBeTruthy();
    expect(localStorage.getItem('app:currentPage')).toBe(key);
  });

  it('follows the sidebar, in its own order, and remembers the page', async () => {
    const { user } = startApp();
    const nav = within(screen.getByTestId('sidebar'));
    expect(nav.getAllByRole('button').map((b) => b.getAttribute('aria-label'))).toEqual([
      'Home', 'My Mods', 'Profiles', 'Create', 'Browse', 'Publish', 'Settings',
    ]);
    await user.click(nav.getByRole('button', { name: 'Create' }));
    expect(await screen.findByRole('button', { name: 'Build' })).toBeTruthy();
    expect(localStorage.getItem('app:currentPage')).toBe('mod-creator');
    expect(nav.getByRole('button', { name: 'Create' }).getAttribute('aria-current')).toBe('page');
    await user.click(nav.getByRole('button', { name: 'Home' }));
    expect(heading().textContent).toBe('Dashboard');
  });

  it('shows labels only while the pointer is over the sidebar', async () => {
    const { user } = startApp();
    const sidebar = screen.getByTestId('sidebar');
    expect(within(sidebar).queryByText('My Mods')).toBeNull();
    expect(sidebar.style.width).toBe('var(--sidebar-width)');
    await user.hover(sidebar);
    expect(within(sidebar).getByText('My Mods')).toBeTruthy();
    expect(sidebar.style.width).toBe('var(--sidebar-expanded)');
    await user.unhover(sidebar);
    expect(within(sidebar).queryByText('My Mods')).toBeNull();
  });
});

describe('web view menu', () => {
  const fields: [string, string][] = [
    ['a text input', '<input type="text">'],
    ['an input without a type', '<input>'],
    ['a search input', '<input type="search">'],
    ['a text area', '<textarea></textarea>'],
    ['text inside an editable block', '<div contenteditable="true"><span>code</span></div>'],
  ];
  const others: [string, string][] = [
    ['a check box', '<input type="checkbox">'],
    ['a button', '<button>Go</button>'],
    ['a block that is not editable', '<div contenteditable="false"><span>code</span></div>'],
  ];
  const rightClickOn = (html: string, pageKey?: string) => {
    const host = document.createElement('div');
    if (pageKey !== undefined) host.dataset.page = pageKey;
    host.innerHTML = html;
    screen.getByTestId('page-area').append(host);
    const target = host.querySelector('span') ?? host.firstElementChild!;
    return fireEvent.contextMenu(target);
  };

  it('is cancelled on the page itself', () => {
    startApp();
    expect(fireEvent.contextMenu(heading())).toBe(false);
    expect(fireEvent.contextMenu(screen.getByTestId('sidebar'))).toBe(false);
  });

  it.each(fields)('stays in %s', (_what, html) => {
    startApp();
    expect(rightClickOn(html)).toBe(true);
  });

  it.each(others)('is cancelled on %s', (_what, html) => {
    startApp();
    expect(rightClickOn(html)).toBe(false);
  });

  it.each([...fields, ...others])('is cancelled on %s on the Create page', (_what, html) => {
    startApp();
    expect(rightClickOn(html, 'mod-creator')).toBe(false);
  });
});

describe('palette shortcut', () => {
  it.each([
    ['Ctrl+K', '{Control>}k{/Control}'],
    ['Cmd+K', '{Meta>}k{/Meta}'],
  ])('%s opens and closes the palette', async (_name, keys) => {
    const { user } = startApp();
    await user.keyboard(keys);
    expect(screen.getByTestId('command-palette')).toBeTruthy();
    await user.keyboard(keys);
    expect(screen.queryByTestId('command-palette')).toBeNull();
  });

  it('ignores Ctrl+Shift+K and plain k', async () => {
    const { user } = startApp();
    await user.keyboard('{Control>}{Shift>}K{/Shift}{/Control}');
    await user.keyboard('k');
    expect(screen.queryByTestId('command-palette')).toBeNull();
  });

  it('cancels the key’s default action', () => {
    startApp();
    const event = new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true, cancelable: true });
    act(() => {
      document.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
  });
});

describe('active profile on Home', () => {
  const profile = (id: string, name: string) => ({
    id,
    name,
    description: '',
    modFilenames: [],
    icon: 'cube',
    color: '#3b82f6',
    createdAt: 1_700_000_000_000,
    lastUsed: 1_700_000_000_000,
  });
  const activeCard = () => within(screen.getByText('Active Profile').parentElement!.parentElement!);

  it('names the stored active profile and, back from Profiles, the one switched to there', async () => {
    localStorage.setItem('kv:profiles', JSON.stringify([profile('profile_1', 'Skyblock'), profile('profile_2', 'Nether run')]));
    localStorage.setItem('kv:activeProfileId', 'profile_2');
    const { user } = startApp();
    expect(activeCard().getByText('Nether run')).toBeTruthy();
    const nav = within(screen.getByTestId('sidebar'));
    await user.click(nav.getByRole('button', { name: 'Profiles' }));
    const skyblock = within(await screen.findByRole('article', { name: 'Skyblock' }));
    await user.click(skyblock.getByRole('button', { name: /Switch/ }));
    await user.click(nav.getByRole('button', { name: 'Home' }));
    expect(activeCard().getByText('Skyblock')).toBeTruthy();
  });

  it('names Performance when the stored list cannot be used', async () => {
    localStorage.setItem('kv:profiles', '[null]');
    startApp();
    expect(activeCard().getByText('Performance')).toBeTruthy();
    expect(await screen.findByText('0 mods')).toBeTruthy();
  });
});
