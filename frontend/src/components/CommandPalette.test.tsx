import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { App } from '../App';
import { installBridge } from '../test/fakeBridge';

async function openPalette() {
  localStorage.setItem('kv:onboarding.complete', 'true');
  installBridge();
  const user = userEvent.setup();
  render(<App />);
  await user.keyboard('{Control>}k{/Control}');
  const palette = screen.getByTestId('command-palette');
  const input = within(palette).getByPlaceholderText('Search commands...');
  // The field takes focus on the next frame, before any person could type.
  await waitFor(() => expect(document.activeElement).toBe(input));
  return { user, palette, input };
}

const entries = (palette: HTMLElement) =>
  within(palette)
    .queryAllByRole('button')
    .filter((b) => b.hasAttribute('aria-selected'));
const selectedLabel = (palette: HTMLElement) =>
  entries(palette).find((b) => b.getAttribute('aria-selected') === 'true')?.querySelector('.font-medium')?.textContent;

describe('command palette', () => {
  it('takes typing at once and filters by keyword', async () => {
    const { user, palette, input } = await openPalette();
    expect(entries(palette)).toHaveLength(7);
    await user.keyboard('java');
    expect((input as HTMLInputElement).value).toBe('java');
    expect(entries(palette).map((b) => b.textContent)).toEqual(['Mod CreatorCode your own modsPage']);
  });

  it('moves the selection without wrapping and runs Enter on it', async () => {
    const { user, palette } = await openPalette();
    expect(selectedLabel(palette)).toBe('Dashboard');
    await user.keyboard('{ArrowUp}');
    expect(selectedLabel(palette)).toBe('Dashboard');
    for (let i = 0; i < 10; i++) await user.keyboard('{ArrowDown}');
    expect(selectedLabel(palette)).toBe('Settings');
    await user.keyboard('{ArrowUp}{ArrowUp}{ArrowUp}');
    expect(selectedLabel(palette)).toBe('Browse Mods');
    await user.keyboard('{Enter}');
    expect(screen.queryByTestId('command-palette')).toBeNull();
    expect(await screen.findByRole('heading', { name: 'Browse mods' })).toBeTruthy();
  });

  it('selects the first entry again whenever the query changes', async () => {
    const { user, palette } = await openPalette();
    await user.keyboard('{ArrowDown}{ArrowDown}');
    await user.keyboard('m');
    expect(selectedLabel(palette)).toBe('Dashboard');
  });

  it('does nothing visible with no results, and recovers on the next change', async () => {
    const { user, palette } = await openPalette();
    await user.keyboard('zzz');
    expect(within(palette).getByText('No results found')).toBeTruthy();
    await user.keyboard('{ArrowDown}{ArrowUp}{ArrowDown}{Enter}');
    expect(screen.getByTestId('command-palette')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Dashboard');
    await user.keyboard('{Backspace}{Backspace}{Backspace}');
    expect(selectedLabel(palette)).toBe('Dashboard');
  });

  it('runs a clicked entry and closes', async () => {
    const { user, palette } = await openPalette();
    await user.click(within(palette).getByText('Publish Mod'));
    expect(screen.queryByTestId('command-palette')).toBeNull();
    expect(await screen.findByRole('heading', { name: 'Publish a mod' })).toBeTruthy();
  });

  it.each([
    ['Escape', async (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['the backdrop', async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByTestId('palette-backdrop'))],
    [
      'the close button',
      async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(within(screen.getByTestId('command-palette')).getByRole('button', { name: 'Close' })),
    ],
  ])('closes on %s', async (_name, close) => {
    const { user } = await openPalette();
    await close(user);
    expect(screen.queryByTestId('command-palette')).toBeNull();
  });

  it('stays open on a click inside the panel and starts empty when reopened', async () => {
    const { user, palette, input } = await openPalette();
    await user.keyboard('set');
    await user.click(within(palette).getByText('to navigate'));
    expect(screen.getByTestId('command-palette')).toBeTruthy();
    expect((input as HTMLInputElement).value).toBe('set');
    await user.keyboard('{Escape}');
    await user.keyboard('{Escape}');
    await user.keyboard('{Control>}k{/Control}');
    expect((screen.getByPlaceholderText('Search commands...') as HTMLInputElement).value).toBe('');
  });
});
