import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ModInfo } from '../lib/types';
import { deferred, installBridge, type Handler } from '../test/fakeBridge';
import { Dashboard, type DashboardProps } from './Dashboard';

const MIB = 1024 * 1024;
const at = (h: number, m: number) => new Date(2025, 2, 10, h, m).getTime() / 1000;
const ACCOUNT = { username: 'Steve_Builds', uuid: '069a79f444e94726a5befca90e38aaf5' };

function show(props: Partial<DashboardProps> = {}, handlers: Record<string, Handler> = {}) {
  const fake = installBridge({ get_mc_profile: () => null, ...handlers });
  const onNavigate = vi.fn();
  render(<Dashboard mcDir="" fabricInstalled={false} mods={[]} activeProfileName="Performance" onNavigate={onNavigate} {...props} />);
  return { ...fake, onNavigate, user: userEvent.setup() };
}

const card = (label: string) => screen.getByText(label, { selector: 'span' }).parentElement!.parentElement!;

describe('Home figures', () => {
  it('shows an empty installation before the start-up calls answer', async () => {
    show();
    expect(within(card('Quick Stats')).getByText('0 active · 0%')).toBeTruthy();
    expect(within(card('Directory')).getByText('Not detected')).toBeTruthy();
    expect(within(card('Fabric')).getByText('Not installed')).toBeTruthy();
    expect(within(card('Recent Activity')).getByText('No recent activity')).toBeTruthy();
    expect(card('Quick Stats').textContent).toContain('0MB');
  });

  it('counts the mods, their share and size, and lists the newest by time of day', async () => {
    const mods: ModInfo[] = [
      { filename: 'sodium-fabric-0.6.0+mc1.21.4.jar', size: 2 * MIB, last_modified: at(9, 5), enabled: true },
      { filename: 'lithium-fabric-mc1.21.4-0.14.3.jar', size: 2 * MIB, last_modified: at(14, 30), enabled: true },
      { filename: 'iris-1.8.1+1.21.4-fabric.jar.disabled', size: 2 * MIB, last_modified: at(11, 0), enabled: false },
    ];
    show({ mods, mcDir: 'C:\\Users\\player\\AppData\\Roaming\\.minecraft', fabricInstalled: true });
    const stats = card('Quick Stats');
    await waitFor(() => expect(stats.textContent).toContain('3Installed mods'));
    await waitFor(() => expect(stats.textContent).toContain('6MB'));
    expect(within(stats).getByText('2 active · 67%')).toBeTruthy();
    expect(screen.getByTestId('active-bar').style.width).toBe('67%');
    expect(screen.getByTestId('size-bar').style.width).toBe('1.2%');

    const dir = within(card('Directory')).getByText('C:\\Users\\player\\AppData\\Roaming\\.minecraft');
    expect(dir.getAttribute('title')).toBe('C:\\Users\\player\\AppData\\Roaming\\.minecraft');
    expect(within(card('Fabric')).getByText('Installed')).toBeTruthy();

    const rows = within(card('Recent Activity')).getAllByRole('listitem').map((li) => li.textContent);
    expect(rows).toEqual([
      'lithium-fabric-mc1.21.4-0.14.3.jar14:30',
      'iris-1.8.1+1.21.4-fabric.jar.disabled11:00',
      'sodium-fabric-0.6.0+mc1.21.4.jar9:05',
    ]);
  });

  it('names the active profile and sends the shortcuts to their pages', async () => {
    const { onNavigate, user, calls } = show(
      { activeProfileName: 'Skyblock tweaks' },
      { open_minecraft_dir: () => { throw 'Could not find app data dir'; } },
    );
    expect(within(card('Active Profile')).getByText('Skyblock tweaks')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Switch profile' }));
    await user.click(screen.getByRole('button', { name: 'Add Mod' }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(onNavigate.mock.calls).toEqual([['profiles'], ['browse'], ['mod-creator']]);
    await user.click(screen.getByRole('button', { name: 'Open folder' }));
    expect(calls.map((c) => c.cmd)).toContain('open_minecraft_dir');
    expect(screen.queryByText('Could not find app data dir')).toBeNull();
  });
});

describe('Microsoft account panel', () => {
  it('shows the stored account read once on arrival', async () => {
    const { calls } = show({}, { get_mc_profile: () => ACCOUNT });
    expect(await screen.findByText('Steve_Builds')).toBeTruthy();
    expect(screen.getByText('Microsoft account linked')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Re-login' }).getAttribute('title')).toBe('Re-login with Microsoft');
    expect(calls.filter((c) => c.cmd === 'get_mc_profile')).toEqual([{ cmd: 'get_mc_profile', args: {} }]);
  });

  it('signs in: disabled while running, the account afterwards', async () => {
    const login = deferred<typeof ACCOUNT>();
    const { user, calls } = show({}, { microsoft_login: () => login.promise });
    await user.click(await screen.findByRole('button', { name: 'Sign in with Microsoft' }));
    const busy = screen.getByRole('button', { name: 'Signing in...' }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    await user.click(busy);
    expect(calls.filter((c) => c.cmd === 'microsoft_login')).toHaveLength(1);
    login.resolve(ACCOUNT);
    expect(await screen.findByText('Steve_Builds')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Sign in/ })).toBeNull();
  });

  it('shows a failure beside the button and clears it when the next attempt starts', async () => {
    let attempt: () => unknown = () => {
      throw 'XSTS error 2148916233: The account has no Xbox profile';
    };
    const { user } = show({}, { get_mc_profile: () => { throw 'unreadable'; }, microsoft_login: () => attempt() });
    await user.click(await screen.findByRole('button', { name: 'Sign in with Microsoft' }));
    expect(await screen.findByText('XSTS error 2148916233: The account has no Xbox profile')).toBeTruthy();
    const second = deferred<typeof ACCOUNT>();
    attempt = () => second.promise;
    await user.click(screen.getByRole('button', { name: 'Sign in with Microsoft' }));
    expect(screen.queryByText(/XSTS error/)).toBeNull();
    second.reject(new Error('Login window closed'));
    expect(await screen.findByText('Login window closed')).toBeTruthy();
  });

  it('re-logs in through signed out; a failed sign-in leaves the player signed out', async () => {
    let stored: typeof ACCOUNT | null = ACCOUNT;
    const login = deferred<typeof ACCOUNT>();
    const { user, calls } = show(
      {},
      {
        get_mc_profile: () => stored,
        logout_mc_profile: () => {
          stored = null;
          return null;
        },
        microsoft_login: () => login.promise,
      },
    );
    await user.click(await screen.findByRole('button', { name: 'Re-login' }));
    expect(await screen.findByRole('button', { name: 'Signing in...' })).toBeTruthy();
    expect(screen.queryByText('Steve_Builds')).toBeNull();
    expect(calls.map((c) => c.cmd)).toEqual(['get_mc_profile', 'logout_mc_profile', 'microsoft_login']);
    login.reject('Authorization timed out');
    expect(await screen.findByText('Authorization timed out')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Sign in with Microsoft' })).toBeTruthy();
    expect(stored).toBeNull();
  });

  it('re-logs in even when signing out fails', async () => {
    const { user } = show(
      {},
      {
        get_mc_profile: () => ACCOUNT,
        logout_mc_profile: () => { throw 'Permission denied (os error 13)'; },
        microsoft_login: () => ({ username: 'Alex', uuid: 'ec561538f3fd461daff5086b22154bce' }),
      },
    );
    await user.click(await screen.findByRole('button', { name: 'Re-login' }));
    expect(await screen.findByText('Alex')).toBeTruthy();
    expect(screen.queryByText(/Permission denied/)).toBeNull();
  });
});
