import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ModInfo, PresetHealth } from '../lib/types';
import { deferred, installBridge, type Handler } from '../test/fakeBridge';
import { MyMods } from './MyMods';

const DAY = 86_400;
const now = () => Math.floor(Date.now() / 1000);

/** A mods folder held in memory, changed by the commands the way the back end changes the real one. */
function modsFolder(initial: ModInfo[]) {
  let files = initial.map((m) => ({ ...m }));
  const find = (name: string) => {
    const file = files.find((f) => f.filename === name);
    if (!file) throw 'No such file or directory (os error 2)';
    return file;
  };
  const handlers: Record<string, Handler> = {
    list_installed_mods: () => files.map((f) => ({ ...f })),
    toggle_mod: ({ modFilename }) => {
      const file = find(modFilename as string);
      file.enabled = !file.enabled;
      file.filename = file.enabled ? file.filename.replace(/\.disabled$/, '') : `${file.filename}.disabled`;
      return file.filename;
    },
    uninstall_mod: ({ modFilename }) => {
      find(modFilename as string);
      files = files.filter((f) => f.filename !== modFilename);
      return null;
    },
    install_mod: ({ modFilename }) => {
      files.push({ filename: modFilename as string, size: 1234, last_modified: now(), enabled: true });
      return null;
    },
  };
  return { handlers, names: () => files.map((f) => f.filename) };
}

const SODIUM: ModInfo = { filename: 'sodium-fabric-0.6.0+mc1.21.4.jar', size: 1_048_576 * 3, last_modified: now() - 36 * 3600, enabled: true };
const LITHIUM: ModInfo = { filename: 'lithium-fabric-mc1.21.4-0.14.3.jar', size: 700_000, last_modified: now() - 13 * DAY, enabled: true };
const API: ModInfo = { filename: 'fabric-api.jar', size: 2_200_000, last_modified: now(), enabled: true };
const IRIS: ModInfo = { filename: 'iris-1.8.1+1.21.4-fabric.jar.disabled', size: 1_900_000, last_modified: now(), enabled: false };
const HEALTHY: PresetHealth = { preset_installed: true, fabric_api_installed: true, needs_repair: false };

function show(mods: ModInfo[], handlers: Record<string, Handler> = {}) {
  const folder = modsFolder(mods);
  const fake = installBridge({ check_preset_health: () => HEALTHY, ...folder.handlers, ...handlers });
  render(<MyMods />);
  return { ...fake, folder, user: userEvent.setup() };
}

const cards = () => screen.queryAllByTestId('mod-card');
const cardOf = (name: string) => cards().find((c) => within(c).queryByText(name))!;
const cmds = (calls: { cmd: string }[]) => calls.map((c) => c.cmd);

describe('My Mods list', () => {
  it('shows the skeleton until the list answers, then one card per mod', async () => {
    const list = deferred<ModInfo[]>();
    installBridge({ list_installed_mods: () => list.promise, check_preset_health: () => HEALTHY });
    render(<MyMods />);
    expect(screen.getByTestId('my-mods-loading')).toBeTruthy();
    expect(screen.queryByRole('heading', { name: 'My mods' })).toBeNull();
    list.resolve([SODIUM, LITHIUM, API, IRIS]);
    expect(await screen.findByRole('heading', { name: 'My mods' })).toBeTruthy();
    expect(screen.getByText('4 installed · 3 active')).toBeTruthy();
    const sodium = cardOf('sodium fabric 0.6.0+mc1.21.4');
    expect(within(sodium).getByText('v1.21.4')).toBeTruthy();
    expect(within(sodium).getByText('3.0 MB')).toBeTruthy();
    expect(within(sodium).getByText('Yesterday')).toBeTruthy();
    expect(within(cardOf('lithium fabric mc1.21.4 0.14.3')).getByText('1w ago')).toBeTruthy();
    expect(within(cardOf('fabric api')).queryByText(/^v/)).toBeNull();
    const iris = cardOf('iris 1.8.1+1.21.4 fabric');
    expect(iris.className).toContain('opacity-60');
    expect(within(iris).getByText('v1.8.1')).toBeTruthy();
    expect(within(iris).getByRole('button', { name: `Turn on ${IRIS.filename}` }).textContent).toBe('Off');
    expect(within(cardOf('fabric api')).getByRole('button', { name: 'Turn off fabric-api.jar' }).textContent).toBe('On');
  });

  it('filters by display name while the header keeps counting every mod', async () => {
    const { user } = show([SODIUM, LITHIUM, API, IRIS]);
    const box = await screen.findByPlaceholderText('Filter mods...');
    await user.type(box, 'API');
    expect(cards()).toHaveLength(1);
    expect(cardOf('fabric api')).toBeTruthy();
    expect(screen.getByText('4 installed · 3 active')).toBeTruthy();
    await user.clear(box);
    await user.type(box, 'fabric-api');
    expect(cards()).toHaveLength(0);
    expect(screen.getByText('No mods match "fabric-api"')).toBeTruthy();
  });

  it('has no filter box and an invitation when the folder is empty', async () => {
    show([]);
    expect(await screen.findByText('No mods installed yet')).toBeTruthy();
    expect(screen.getByText('Click "Add mod" to install your first .jar file')).toBeTruthy();
    expect(screen.queryByPlaceholderText('Filter mods...')).toBeNull();
  });

  it('shows a picture from mod_meta only under the exact file name', async () => {
    localStorage.setItem(
      'mod_meta',
      JSON.stringify({ [SODIUM.filename]: { name: 'Sodium', thumbnailUrl: 'https://cdn.modrinth.com/data/AANobbMI/icon.png' } }),
    );
    const { user } = show([SODIUM]);
    const img = await screen.findByRole('img', { name: 'sodium fabric 0.6.0+mc1.21.4' });
    expect(img.getAttribute('src')).toBe('https://cdn.modrinth.com/data/AANobbMI/icon.png');
    await user.click(screen.getByRole('button', { name: `Turn off ${SODIUM.filename}` }));
    expect(await screen.findByRole('button', { name: `Turn on ${SODIUM.filename}.disabled` })).toBeTruthy();
    expect(screen.queryByRole('img')).toBeNull();
    expect(screen.getByTestId('letter-tile').textContent).toBe('S');
    await user.click(screen.getByRole('button', { name: `Turn on ${SODIUM.filename}.disabled` }));
    const back = await screen.findByRole('img', { name: 'sodium fabric 0.6.0+mc1.21.4' });
    // One that cannot be loaded shows the letter tile of a mod without a picture.
    fireEvent.error(back);
    expect(screen.queryByRole('img', { name: 'sodium fabric 0.6.0+mc1.21.4' })).toBeNull();
    expect(screen.getByTestId('letter-tile').textContent).toBe('S');
  });

  it.each(['not json', '[]', 'null'])('shows letter tiles over an unusable mod_meta %s', async (text) => {
    localStorage.setItem('mod_meta', text);
    show([SODIUM]);
    expect((await screen.findByTestId('letter-tile')).textContent).toBe('S');
  });

  it('reports a failed list load and keeps the earlier list', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    // The first load answers; the reload after the switch is refused.
    let loads = 0;
    const { user } = show([SODIUM, LITHIUM], {
      list_installed_mods: () => {
        loads += 1;
        if (loads > 1) throw 'Permission denied (os error 13)';
        return [SODIUM, LITHIUM];
      },
    });
    await user.click(await screen.findByRole('button', { name: `Turn off ${SODIUM.filename}` }));
    expect(await screen.findByText('Failed to load mods: Permission denied (os error 13)')).toBeTruthy();
    expect(log).toHaveBeenCalledWith('Load mods error:', 'Permission denied (os error 13)');
    expect(loads).toBe(2);
    expect(cards()).toHaveLength(2);
    expect(cardOf('sodium fabric 0.6.0+mc1.21.4')).toBeTruthy();
    expect(cardOf('lithium fabric mc1.21.4 0.14.3')).toBeTruthy();
    expect(screen.getByText('2 installed · 2 active')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('My Mods changes', () => {
  it('adds the chosen file under its last path part and reloads', async () => {
    const { user, shell, calls, folder } = show([SODIUM]);
    shell.openFileDialog.mockResolvedValueOnce('C:\\Users\\player\\Downloads\\modmenu-13.0.0.jar');
    await user.click(await screen.findByRole('button', { name: 'Add mod' }));
    expect(await screen.findByText('modmenu 13.0.0')).toBeTruthy();
    expect(shell.openFileDialog).toHaveBeenCalledWith({ multiple: false, filters: [{ name: 'JAR', extensions: ['jar'] }] });
    expect(calls.find((c) => c.cmd === 'install_mod')?.args).toEqual({
      sourcePath: 'C:\\Users\\player\\Downloads\\modmenu-13.0.0.jar',
      modFilename: 'modmenu-13.0.0.jar',
    });
    expect(folder.names()).toContain('modmenu-13.0.0.jar');
  });

  it.each([
    ['/home/player/mods/', 'mod.jar'],
    ['/home/player/iris.jar', 'iris.jar'],
  ])('installs %s as %s', async (path, name) => {
    const { user, shell, calls } = show([]);
    shell.openFileDialog.mockResolvedValueOnce(path);
    await user.click(await screen.findByRole('button', { name: 'Add mod' }));
    await waitFor(() => expect(calls.find((c) => c.cmd === 'install_mod')?.args).toEqual({ sourcePath: path, modFilename: name }));
  });

  it('does nothing when the dialog is cancelled, and reports a failed install', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { user, shell, calls } = show([], { install_mod: () => { throw 'Invalid mod filename'; } });
    await user.click(await screen.findByRole('button', { name: 'Add mod' }));
    expect(cmds(calls)).not.toContain('install_mod');
    shell.openFileDialog.mockResolvedValueOnce('/tmp/x.jar');
    await user.click(screen.getByRole('button', { name: 'Add mod' }));
    expect(await screen.findByText('Failed to install mod: Invalid mod filename')).toBeTruthy();
    expect(log).toHaveBeenCalledWith('Install error:', 'Invalid mod filename');
  });

  it('toggles and reloads the list', async () => {
    const { user, calls } = show([SODIUM, IRIS]);
    await user.click(await screen.findByRole('button', { name: `Turn on ${IRIS.filename}` }));
    expect(await screen.findByText('2 installed · 2 active')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Turn off iris-1.8.1+1.21.4-fabric.jar' })).toBeTruthy();
    expect(calls.filter((c) => c.cmd === 'toggle_mod').map((c) => c.args)).toEqual([{ modFilename: IRIS.filename }]);
    expect(cmds(calls).filter((c) => c === 'list_installed_mods')).toHaveLength(2);
  });

  it('names the file when a toggle fails and keeps the list as it was', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { user, calls } = show([SODIUM, IRIS], { toggle_mod: () => { throw 'Access is denied. (os error 5)'; } });
    await user.click(await screen.findByRole('button', { name: `Turn off ${SODIUM.filename}` }));
    expect(await screen.findByText(`Failed to toggle ${SODIUM.filename}: Access is denied. (os error 5)`)).toBeTruthy();
    expect(log).toHaveBeenCalledWith('Toggle error:', 'Access is denied. (os error 5)');
    expect(cards()).toHaveLength(2);
    expect(cmds(calls).filter((c) => c === 'list_installed_mods')).toHaveLength(1);
  });

  it('deletes without asking, dropping the file’s mod_meta entry and nothing else', async () => {
    const entry = (name: string) => ({ name, thumbnailUrl: `https://cdn.modrinth.com/${name}.png` });
    localStorage.setItem('mod_meta', JSON.stringify({ [SODIUM.filename]: entry('Sodium'), [LITHIUM.filename]: entry('Lithium') }));
    const { user, folder } = show([SODIUM, LITHIUM]);
    await user.click(await screen.findByRole('button', { name: `Delete ${SODIUM.filename}` }));
    await waitFor(() => expect(cards()).toHaveLength(1));
    expect(folder.names()).toEqual([LITHIUM.filename]);
    expect(JSON.parse(localStorage.getItem('mod_meta')!)).toEqual({ [LITHIUM.filename]: entry('Lithium') });
  });

  it('keeps mod_meta and the list when a delete fails', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const meta = JSON.stringify({ [SODIUM.filename]: { name: 'Sodium', thumbnailUrl: 'https://cdn.modrinth.com/s.png' } });
    localStorage.setItem('mod_meta', meta);
    const { user, calls } = show([SODIUM], { uninstall_mod: () => { throw 'The process cannot access the file (os error 32)'; } });
    await user.click(await screen.findByRole('button', { name: `Delete ${SODIUM.filename}` }));
    expect(await screen.findByText(`Failed to uninstall ${SODIUM.filename}: The process cannot access the file (os error 32)`)).toBeTruthy();
    expect(log).toHaveBeenCalledWith('Uninstall error:', 'The process cannot access the file (os error 32)');
    expect(localStorage.getItem('mod_meta')).toBe(meta);
    expect(cmds(calls).filter((c) => c === 'list_installed_mods')).toHaveLength(1);
  });

  it('deletes a mod even when mod_meta cannot be read, leaving it as it was', async () => {
    localStorage.setItem('mod_meta', '{broken');
    const { user } = show([SODIUM]);
    await user.click(await screen.findByRole('button', { name: `Delete ${SODIUM.filename}` }));
    expect(await screen.findByText('No mods installed yet')).toBeTruthy();
    expect(localStorage.getItem('mod_meta')).toBe('{broken');
  });
});

describe('preset mod', () => {
  const ABSENT: PresetHealth = { preset_installed: false, fabric_api_installed: false, needs_repair: false };
  const BROKEN: PresetHealth = { preset_installed: true, fabric_api_installed: false, needs_repair: true };

  it.each([
    ['absent', () => ABSENT, true, false],
    ['unknown (health check failed)', () => { throw 'APPDATA not set'; }, true, false],
    ['installed', () => HEALTHY, false, false],
    ['missing Fabric API', () => BROKEN, false, true],
  ])('when the preset is %s: card %s, banner %s', async (_state, health, card, banner) => {
    show([SODIUM], { check_preset_health: health });
    await screen.findByRole('heading', { name: 'My mods' });
    await waitFor(() => expect(Boolean(screen.queryByText('Fabric API missing'))).toBe(banner));
    expect(Boolean(screen.queryByRole('heading', { name: 'Kestrovane Engine' }))).toBe(card);
  });

  it('installs from the card: both labels change while it runs, then the card goes', async () => {
    const install = deferred<string>();
    const { user, calls } = show([], { check_preset_health: () => ABSENT, install_preset_mod: () => install.promise });
    await user.click(await screen.findByRole('button', { name: 'Install' }));
    const busy = screen.getByRole('button', { name: 'Installing...' }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    expect(screen.getByRole('img', { name: 'Kestrovane Engine' }).getAttribute('src')).toBe('/kestrovane-preset.png');
    expect(screen.getByText(/Includes Fabric API automatically\.$/)).toBeTruthy();
    install.resolve('Kestrovane Engine');
    await waitFor(() => expect(screen.queryByRole('heading', { name: 'Kestrovane Engine' })).toBeNull());
    expect(cmds(calls).filter((c) => c === 'list_installed_mods')).toHaveLength(2);
  });

  it('repairs from the banner and reports a failure in its own words', async () => {
    let answer: () => unknown = () => {
      throw 'Resource not found: fabric-api.jar';
    };
    const { user } = show([], { check_preset_health: () => BROKEN, install_preset_mod: () => answer() });
    await user.click(await screen.findByRole('button', { name: 'Fix now' }));
    expect(await screen.findByText('Failed to install Kestrovane Engine: Resource not found: fabric-api.jar')).toBeTruthy();
    expect(screen.getByText('Fabric API missing')).toBeTruthy();
    const fixing = deferred<string>();
    answer = () => fixing.promise;
    await user.click(screen.getByRole('button', { name: 'Fix now' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect((screen.getByRole('button', { name: 'Fixing...' }) as HTMLButtonElement).disabled).toBe(true);
    fixing.resolve('Kestrovane Engine');
    await waitFor(() => expect(screen.queryByText('Fabric API missing')).toBeNull());
    expect(screen.queryByRole('heading', { name: 'Kestrovane Engine' })).toBeNull();
  });
});
