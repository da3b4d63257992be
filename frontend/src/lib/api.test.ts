import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { api, errorText } from './api';

describe('api', () => {
  // Each function sends exactly these keys; no-argument commands send {}.
  it.each([
    ['detectMinecraftDir', [], 'detect_minecraft_dir', {}],
    ['detectFabricDir', [], 'detect_fabric_dir', {}],
    ['listInstalledMods', [], 'list_installed_mods', {}],
    ['installMod', ['/tmp/a.jar', 'a.jar'], 'install_mod', { sourcePath: '/tmp/a.jar', modFilename: 'a.jar' }],
    ['uninstallMod', ['a.jar'], 'uninstall_mod', { modFilename: 'a.jar' }],
    ['toggleMod', ['a.jar'], 'toggle_mod', { modFilename: 'a.jar' }],
    ['openMinecraftDir', [], 'open_minecraft_dir', {}],
    ['launchMinecraft', ['pvp'], 'launch_minecraft', { profile_id: 'pvp' }],
    ['installPresetMod', [], 'install_preset_mod', {}],
    ['checkPresetHealth', [], 'check_preset_health', {}],
    ['microsoftLogin', [], 'microsoft_login', {}],
    ['getMcProfile', [], 'get_mc_profile', {}],
    ['logoutMcProfile', [], 'logout_mc_profile', {}],
    ['searchModrinth', ['sodium', '1.21.4', 'fabric'], 'search_modrinth', { query: 'sodium', gameVersion: '1.21.4', loader: 'fabric' }],
    ['searchModrinth', ['sodium', '', ''], 'search_modrinth', { query: 'sodium', gameVersion: null, loader: null }],
    ['searchModrinth', ['sodium'], 'search_modrinth', { query: 'sodium', gameVersion: null, loader: null }],
    ['getModrinthVersions', ['AANobbMI'], 'get_modrinth_versions', { projectId: 'AANobbMI', gameVersion: null, loader: null }],
    ['downloadModrinthMod', ['https://x/s.jar', 's.jar'], 'download_modrinth_mod', { url: 'https://x/s.jar', filename: 's.jar' }],
    ['getMarketplaceMods', [], 'get_marketplace_mods', {}],
    ['downloadMarketplaceMod', ['m1'], 'download_marketplace_mod', { modId: 'm1' }],
    ['publishMod', ['/p.jar', 'N', 'D', 'utility', 'A'], 'publish_mod', { filePath: '/p.jar', name: 'N', description: 'D', modType: 'utility', author: 'A' }],
    ['checkPerfMods', [], 'check_perf_mods', {}],
    ['installPerfMod', ['sodium', '1.21.4'], 'install_perf_mod', { slug: 'sodium', gameVersion: '1.21.4' }],
  ] as const)('%s sends %s', async (fn, args, cmd, sent) => {
    const { calls } = installBridge({ [cmd]: () => 'answer' });
    const call = api[fn] as (...a: readonly unknown[]) => Promise<unknown>;
    await expect(call(...args)).resolves.toBe('answer');
    expect(calls).toEqual([{ cmd, args: sent }]);
  });

  it('passes a rejection on untouched', async () => {
    const failure = { odd: 'value' };
    installBridge({
      launch_minecraft: () => {
        throw failure;
      },
    });
    await expect(api.launchMinecraft('x')).rejects.toBe(failure);
  });

  it('rejects with a clear error when there is no bridge', async () => {
    await expect(api.listInstalledMods()).rejects.toThrow('The application bridge is not available');
    await expect(api.minimizeWindow()).rejects.toThrow('The application bridge is not available');
  });

  it('hands the file dialog a frozen copy of its options and returns the answer', async () => {
    const { shell } = installBridge();
    shell.openFileDialog.mockResolvedValue('/home/me/a.jar');
    const options = { multiple: false, filters: [{ name: 'JAR', extensions: ['jar'] }] };
    await expect(api.openFileDialog(options)).resolves.toBe('/home/me/a.jar');
    const sent = shell.openFileDialog.mock.calls[0]![0];
    expect(sent).toEqual(options);
    expect(Object.isFrozen(sent)).toBe(true);
  });

  it('reaches the shell for addresses and window actions', async () => {
    const { shell } = installBridge();
    await api.openExternal('https://example.org/x');
    await api.minimizeWindow();
    await api.toggleMaximizeWindow();
    await api.closeWindow();
    await api.startDraggingWindow();
    expect(shell.openUrl).toHaveBeenCalledWith('https://example.org/x');
    for (const op of [shell.minimize, shell.toggleMaximize, shell.close, shell.startDragging]) {
      expect(op).toHaveBeenCalledTimes(1);
    }
  });

  it.each([
    [new Error('boom'), 'boom'],
    ['plain text', 'plain text'],
    [42, '42'],
  ])('errorText(%o) is %s', (error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
