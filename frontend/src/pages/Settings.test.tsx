import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { JVM_PRESETS } from '../lib/jvmPresets';
import type { PerfModStatus } from '../lib/types';
import { deferred, installBridge, type Handler } from '../test/fakeBridge';
import { Settings } from './Settings';

const SET: [string, string][] = [
  ['sodium', 'Sodium'],
  ['lithium', 'Lithium'],
  ['starlight', 'Starlight'],
  ['ferritecore', 'FerriteCore'],
  ['modernfix', 'ModernFix'],
  ['entityculling', 'EntityCulling'],
];

/** The six statuses, with the given slugs installed. */
const statuses = (...installed: string[]): PerfModStatus[] =>
  SET.map(([slug, name]) => ({ slug, name, installed: installed.includes(slug), version: null }));

function renderSettings(handlers: Record<string, Handler> = {}) {
  const fake = installBridge({ check_perf_mods: () => statuses(), ...handlers });
  const user = userEvent.setup();
  render(<Settings />);
  return { ...fake, user };
}

const perfCard = () => within(screen.getByRole('region', { name: 'Performance Optimization' }));
const installCalls = (calls: { cmd: string; args: Record<string, unknown> }[]) =>
  calls.filter((c) => c.cmd === 'install_perf_mod').map((c) => c.args);

afterEach(() => {
  vi.useRealTimers();
});

describe('first visit', () => {
  it('starts from the defaults with empty storage and shows placeholders until the statuses arrive', async () => {
    const check = deferred<PerfModStatus[]>();
    renderSettings({ check_perf_mods: () => check.promise });
    expect((screen.getByLabelText('Game version:') as HTMLSelectElement).value).toBe('1.21.4');
    expect(screen.getByRole('button', { name: 'Balanced' }).getAttribute('aria-pressed')).toBe('true');
    expect((screen.getByLabelText('JVM arguments') as HTMLTextAreaElement).value).toBe(JVM_PRESETS[0]!.args);
    expect(screen.getByText('Good FPS with stable memory')).toBeTruthy();
    expect(screen.getByRole('switch').getAttribute('aria-checked')).toBe('false');
    expect(screen.getAllByTestId('perf-skeleton')).toHaveLength(6);

    await act(async () => check.resolve(statuses('sodium', 'ferritecore')));
    expect(screen.queryByTestId('perf-skeleton')).toBeNull();
    expect(perfCard().getByText('2/6 installed')).toBeTruthy();
    expect(within(screen.getByTestId('perf-tile-sodium')).getByText('INSTALLED')).toBeTruthy();
    expect(within(screen.getByTestId('perf-tile-lithium')).getByRole('button', { name: 'Install Lithium' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Install All' })).toBeTruthy();
  });

  it('offers no install when all six are installed', async () => {
    renderSettings({ check_perf_mods: () => statuses(...SET.map(([slug]) => slug)) });
    expect(await perfCard().findByText('6/6 installed')).toBeTruthy();
    expect(perfCard().queryAllByRole('button')).toEqual([]);
  });

  it('shows empty states when both mount calls fail', async () => {
    renderSettings({
      check_perf_mods: () => {
        throw 'Could not find app data dir';
      },
      detect_minecraft_dir: () => {
        throw 'Could not find app data dir';
      },
    });
    expect(await perfCard().findByText('0/0 installed')).toBeTruthy();
    expect(screen.queryByTestId('perf-skeleton')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Install All' })).toBeNull();
    expect(screen.getByTestId('mc-dir').textContent).toBe('Not detected');
    expect((screen.getByRole('button', { name: 'Open Minecraft directory' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('installing one mod', () => {
  it('sends the chosen game version, then shows the refreshed statuses', async () => {
    let checks = 0;
    const { user, calls } = renderSettings({
      check_perf_mods: () => (++checks === 1 ? statuses() : statuses('starlight')),
      install_perf_mod: () => 'starlight vStarlight 1.1.3 installed',
    });
    await user.selectOptions(screen.getByLabelText('Game version:'), '1.20.1');
    expect(localStorage.getItem('settings:perfGameVersion')).toBe('"1.20.1"');
    await user.click(await screen.findByRole('button', { name: 'Install Starlight' }));
    expect(await perfCard().findByText('1/6 installed')).toBeTruthy();
    expect(installCalls(calls)).toEqual([{ slug: 'starlight', gameVersion: '1.20.1' }]);
    expect(screen.queryByText('starlight vStarlight 1.1.3 installed')).toBeNull();
  });

  it('keeps the version choice for the next visit', () => {
    localStorage.setItem('settings:perfGameVersion', '"1.19.2"');
    renderSettings();
    expect((screen.getByLabelText('Game version:') as HTMLSelectElement).value).toBe('1.19.2');
  });

  it('disables every install button while one runs', async () => {
    const install = deferred<string>();
    const { user } = renderSettings({ install_perf_mod: () => install.promise });
    await user.click(await screen.findByRole('button', { name: 'Install Sodium' }));
    const buttons = perfCard().getAllByRole('button') as HTMLButtonElement[];
    expect(buttons.map((b) => b.disabled)).toEqual(buttons.map(() => true));
    await act(async () => install.resolve('ok'));
    expect((screen.getByRole('button', { name: 'Install All' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ['the install', { install_perf_mod: () => Promise.reject('Mod lithium not found for 1.21.4') }],
    ['the refresh', { install_perf_mod: () => 'ok' }],
  ])('shows the slug when %s fails, keeps the statuses, and dismisses', async (_case, handlers) => {
    let checks = 0;
    const { user } = renderSettings({
      ...handlers,
      check_perf_mods: () => {
        if (++checks > 1) throw 'listing failed';
        return statuses('sodium');
      },
    });
    await user.click(await screen.findByRole('button', { name: 'Install Lithium' }));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toContain('Failed to install lithium. Check your connection.');
    expect(perfCard().getByText('1/6 installed')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Install Lithium' }) as HTMLButtonElement).disabled).toBe(false);
    await user.click(within(alert).getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('Install All', () => {
  it('installs the missing mods one after another in list order, lists failures by name, then refreshes', async () => {
    const pending: { slug: string; settle: ReturnType<typeof deferred<string>> }[] = [];
    let checks = 0;
    const { user, calls } = renderSettings({
      check_perf_mods: () => (++checks === 1 ? statuses('lithium') : statuses('lithium', 'sodium', 'modernfix')),
      install_perf_mod: ({ slug }) => {
        const settle = deferred<string>();
        pending.push({ slug: String(slug), settle });
        return settle.promise;
      },
    });
    await user.click(await screen.findByRole('button', { name: 'Install All' }));

    const order = ['sodium', 'starlight', 'ferritecore', 'modernfix', 'entityculling'];
    const failing = new Set(['starlight', 'entityculling']);
    for (const [i, slug] of order.entries()) {
      // Only one request is open at a time.
      await waitFor(() => expect(pending).toHaveLength(i + 1));
      expect(pending[i]!.slug).toBe(slug);
      expect(screen.queryByRole('alert')).toBeNull();
      await act(async () => (failing.has(slug) ? pending[i]!.settle.reject('timed out') : pending[i]!.settle.resolve('ok')));
    }

    expect((await screen.findByRole('alert')).textContent).toContain('Failed to install: Starlight, EntityCulling');
    expect(await perfCard().findByText('3/6 installed')).toBeTruthy();
    expect(installCalls(calls).every((a) => a.gameVersion === '1.21.4')).toBe(true);
    expect(calls.filter((c) => c.cmd === 'check_perf_mods')).toHaveLength(2);
  });

  it('leaves an earlier error in place when every install succeeds', async () => {
    let first = true;
    const { user } = renderSettings({
      install_perf_mod: () => {
        if (first) {
          first = false;
          throw 'offline';
        }
        return 'ok';
      },
    });
    await user.click(await screen.findByRole('button', { name: 'Install Sodium' }));
    expect(await screen.findByText('Failed to install sodium. Check your connection.')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Install All' }));
    await waitFor(() => expect((screen.getByRole('button', { name: 'Install All' }) as HTMLButtonElement).disabled).toBe(false));
    expect(screen.getByRole('alert').textContent).toContain('Failed to install sodium. Check your connection.');
  });

  it('keeps the statuses and shows nothing when the refresh fails', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let checks = 0;
    const { user } = renderSettings({
      install_perf_mod: () => 'ok',
      check_perf_mods: () => {
        if (++checks > 1) throw 'listing failed';
        return statuses('sodium');
      },
    });
    await user.click(await screen.findByRole('button', { name: 'Install All' }));
    await waitFor(() => expect(log).toHaveBeenCalledWith('checkPerfMods failed:', 'listing failed'));
    expect(perfCard().getByText('1/6 installed')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('JVM arguments', () => {
  it('replaces an edit with a preset, and keeps the preset while editing afterwards', async () => {
    const { user } = renderSettings();
    const text = screen.getByLabelText('JVM arguments') as HTMLTextAreaElement;
    await user.type(text, ' -Dmine=1');
    expect(JSON.parse(localStorage.getItem('settings:jvmArgs')!)).toBe(`${JVM_PRESETS[0]!.args} -Dmine=1`);

    await user.click(screen.getByRole('button', { name: 'Max FPS' }));
    expect(text.value).toBe(JVM_PRESETS[1]!.args);
    expect(localStorage.getItem('settings:selectedPreset')).toBe('1');
    expect(screen.getByText('Maximum framerate, uses more RAM')).toBeTruthy();

    await user.clear(text);
    await user.type(text, '-Xmx3G');
    expect(JSON.parse(localStorage.getItem('settings:jvmArgs')!)).toBe('-Xmx3G');
    expect(screen.getByRole('button', { name: 'Max FPS' }).getAttribute('aria-pressed')).toBe('true');
    expect(localStorage.getItem('settings:selectedPreset')).toBe('1');
  });

  it('highlights no preset for a stored index outside the list and keeps the stored text', () => {
    localStorage.setItem('settings:selectedPreset', '7');
    localStorage.setItem('settings:jvmArgs', '"-Xmx6G"');
    renderSettings();
    for (const p of JVM_PRESETS) {
      expect(screen.getByRole('button', { name: p.name }).getAttribute('aria-pressed')).toBe('false');
      expect(screen.queryByText(p.description)).toBeNull();
    }
    expect((screen.getByLabelText('JVM arguments') as HTMLTextAreaElement).value).toBe('-Xmx6G');
  });

  it('copies the text and shows the check for two seconds; a refused copy shows nothing', async () => {
    renderSettings();
    const writeText = vi.fn(async (_text: string) => undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    vi.useFakeTimers();
    fireEvent.click(screen.getByRole('button', { name: 'Copy JVM arguments' }));
    await act(async () => undefined);
    expect(writeText).toHaveBeenCalledWith(JVM_PRESETS[0]!.args);
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(1999));
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByRole('button', { name: 'Copy JVM arguments' })).toBeTruthy();

    writeText.mockRejectedValueOnce(new Error('denied'));
    fireEvent.click(screen.getByRole('button', { name: 'Copy JVM arguments' }));
    await act(async () => undefined);
    expect(screen.getByRole('button', { name: 'Copy JVM arguments' })).toBeTruthy();
  });
});

describe('the other cards', () => {
  it('checks for updates for 1500 ms, every time', async () => {
    renderSettings();
    vi.useFakeTimers();
    for (let round = 0; round < 2; round++) {
      fireEvent.click(screen.getByRole('button', { name: /Check for updates|Checking/ }));
      const button = screen.getByRole('button', { name: 'Checking...' }) as HTMLButtonElement;
      expect(button.disabled).toBe(true);
      expect(screen.queryByText("You're on the latest version")).toBeNull();
      act(() => vi.advanceTimersByTime(1499));
      expect(screen.getByRole('button', { name: 'Checking...' })).toBeTruthy();
      act(() => vi.advanceTimersByTime(1));
      expect(screen.getByText("You're on the latest version")).toBeTruthy();
      expect((screen.getByRole('button', { name: 'Check for updates' }) as HTMLButtonElement).disabled).toBe(false);
    }
  });

  it('opens the installer page through the shell, or itself when the shell refuses', async () => {
    const { user, shell } = renderSettings();
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    const button = screen.getByRole('button', { name: 'Download Fabric installer' });
    await user.click(button);
    expect(shell.openUrl).toHaveBeenCalledWith('https://fabricmc.net/use/');
    expect(open).not.toHaveBeenCalled();

    shell.openUrl.mockRejectedValueOnce('not allowed');
    await user.click(button);
    await waitFor(() => expect(open).toHaveBeenCalledWith('https://fabricmc.net/use/', '_blank'));
  });

  it('shows the detected folder and opens it; a failed opening shows nothing', async () => {
    const { user, calls } = renderSettings({
      detect_minecraft_dir: () => 'C:\\Users\\me\\AppData\\Roaming\\.minecraft',
      open_minecraft_dir: () => {
        throw 'The system cannot find the path specified. (os error 3)';
      },
    });
    expect(await screen.findByText('C:\\Users\\me\\AppData\\Roaming\\.minecraft')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Open Minecraft directory' }));
    expect(calls.filter((c) => c.cmd === 'open_minecraft_dir')).toHaveLength(1);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('stores the auto-launch switch', async () => {
    const { user } = renderSettings();
    const toggle = screen.getByRole('switch', { name: 'Auto-launch Minecraft' });
    await user.click(toggle);
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    expect(localStorage.getItem('settings:autoLaunch')).toBe('true');
    await user.click(toggle);
    expect(localStorage.getItem('settings:autoLaunch')).toBe('false');
  });
});
