import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { deferred, installBridge } from '../test/fakeBridge';
import { BottomBar } from './BottomBar';

describe('bottom bar', () => {
  it.each([
    [0, '0 mods'],
    [1, '1 mod'],
    [2, '2 mods'],
  ])('counts %i as %s', (count, text) => {
    installBridge();
    render(<BottomBar fabricOk modsCount={count} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('marks Fabric with a check or a cross', () => {
    installBridge();
    const { rerender } = render(<BottomBar fabricOk modsCount={0} />);
    expect(screen.getByLabelText('Fabric installed').getAttribute('class')).toContain('text-lime');
    rerender(<BottomBar fabricOk={false} modsCount={0} />);
    expect(screen.getByLabelText('Fabric missing').getAttribute('class')).toContain('text-red-400');
  });

  it('launches the active profile, disabled while the call runs, and shows nothing on success', async () => {
    const pending = deferred<string>();
    const { calls } = installBridge({ launch_minecraft: () => pending.promise });
    const user = userEvent.setup();
    render(<BottomBar fabricOk modsCount={0} />);
    localStorage.setItem('kv:activeProfileId', 'pvp');
    await user.click(screen.getByRole('button', { name: 'Launch' }));
    const busy = screen.getByRole('button', { name: 'Launching' }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    await user.click(busy);
    expect(calls.filter((c) => c.cmd === 'launch_minecraft')).toEqual([
      { cmd: 'launch_minecraft', args: { profile_id: 'pvp' } },
    ]);
    pending.resolve('Minecraft launched successfully');
    expect(await screen.findByRole('button', { name: 'Launch' })).toBeTruthy();
    expect(screen.queryByText('Minecraft launched successfully')).toBeNull();
  });

  it.each([
    ['', 'performance'],
    [null, 'performance'],
    ['default', 'default'],
  ])('sends the stored active id %o as %s', async (stored, sent) => {
    if (stored !== null) localStorage.setItem('kv:activeProfileId', stored);
    const { calls } = installBridge({ launch_minecraft: () => 'ok' });
    const user = userEvent.setup();
    render(<BottomBar fabricOk modsCount={0} />);
    await user.click(screen.getByRole('button', { name: 'Launch' }));
    expect(calls.at(-1)?.args).toEqual({ profile_id: sent });
  });

  it('maps a failure to its line and clears it on the next press', async () => {
    let answer: () => unknown = () => {
      throw new Error('Java executable not found');
    };
    installBridge({ launch_minecraft: () => answer() });
    const user = userEvent.setup();
    render(<BottomBar fabricOk modsCount={0} />);
    await user.click(screen.getByRole('button', { name: 'Launch' }));
    expect(await screen.findByText('Java not found — install Java 17+ first')).toBeTruthy();
    answer = () => {
      throw 'No Fabric loader found in versions';
    };
    await user.click(screen.getByRole('button', { name: 'Launch' }));
    expect(await screen.findByText('Fabric not installed — install Fabric loader first')).toBeTruthy();
    expect(screen.queryByText(/Java not found/)).toBeNull();
    answer = () => 'Minecraft launched successfully';
    await user.click(screen.getByRole('button', { name: 'Launch' }));
    await waitFor(() => expect(screen.queryByText(/Fabric not installed/)).toBeNull());
  });
});
