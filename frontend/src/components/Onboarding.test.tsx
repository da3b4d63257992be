import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { App } from '../App';
import { installBridge } from '../test/fakeBridge';

function start() {
  installBridge();
  const user = userEvent.setup();
  const view = render(<App />);
  return { user, view };
}

describe('onboarding', () => {
  it('walks five slides once and then stays away', async () => {
    const { user, view } = start();
    const dialog = await screen.findByTestId('onboarding');
    expect(screen.getByRole('heading', { name: 'Welcome to Kestrovane' })).toBeTruthy();
    const titles = [];
    for (let i = 0; i < 4; i++) {
      await user.click(screen.getByRole('button', { name: 'Next' }));
      titles.push(screen.getByRole('heading', { level: 2 }).textContent);
    }
    expect(titles).toEqual(['Browse & Discover', 'Profiles', 'Performance', "You're ready"]);
    expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
    await user.keyboard('{Escape}');
    await user.click(dialog);
    expect(screen.getByTestId('onboarding')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Get started' }));
    expect(screen.queryByTestId('onboarding')).toBeNull();
    expect(localStorage.getItem('kv:onboarding.complete')).toBe('true');
    view.unmount();
    start();
    await screen.findByText('0 mods');
    expect(screen.queryByTestId('onboarding')).toBeNull();
  });

  it('keeps the keyboard inside: it takes the focus, and Tab and Shift+Tab stay on its controls', async () => {
    const { user } = start();
    await screen.findByTestId('onboarding');
    const next = screen.getByRole('button', { name: 'Next' });
    expect(document.activeElement).toBe(next);
    for (const key of ['{Tab}', '{Shift>}{Tab}{/Shift}', '{Tab}', '{Tab}']) {
      await user.keyboard(key);
      expect(document.activeElement).toBe(next);
    }
    // Enter presses the slide's button, never a page behind it.
    await user.keyboard('{Enter}');
    expect(screen.getByRole('heading', { name: 'Browse & Discover' })).toBeTruthy();
    expect(screen.getByTestId('frame').hasAttribute('inert')).toBe(true);
    // Focus moved behind it by other means comes back.
    screen.getByRole('button', { name: 'My Mods' }).focus();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Next' }));

    for (let i = 0; i < 3; i++) await user.click(screen.getByRole('button', { name: 'Next' }));
    await user.click(screen.getByRole('button', { name: 'Get started' }));
    expect(screen.getByTestId('frame').hasAttribute('inert')).toBe(false);
    // Opened over the first paint, it had no control to give the keyboard back
    // to: it goes to the page's first one, not to the body.
    const page = screen.getByTestId('page-area');
    expect(page.contains(document.activeElement)).toBe(true);
    expect(document.activeElement).toBe(page.querySelector('button, [href], input, select, textarea'));
  });

  it('marks the current slide wide, earlier ones dim', async () => {
    const { user } = start();
    await screen.findByTestId('onboarding');
    await user.click(screen.getByRole('button', { name: 'Next' }));
    const marks = screen.getAllByTestId('progress-mark').map((m) => m.className.match(/w-\d+ bg-\S+/)?.[0]);
    expect(marks).toEqual(['w-4 bg-lime/40', 'w-8 bg-lime', 'w-4 bg-white/10', 'w-4 bg-white/10', 'w-4 bg-white/10']);
  });

  it.each(['true', 'false', 'x'])('counts a stored %o as finished', async (flag) => {
    localStorage.setItem('kv:onboarding.complete', flag);
    start();
    await screen.findByText('0 mods');
    expect(screen.queryByTestId('onboarding')).toBeNull();
  });

  it('counts an empty stored flag as not finished', async () => {
    localStorage.setItem('kv:onboarding.complete', '');
    start();
    expect(await screen.findByTestId('onboarding')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Welcome to Kestrovane' })).toBeTruthy();
  });

  it('keeps Ctrl+K from opening the palette while it shows, and lets it afterwards', async () => {
    const { user } = start();
    await screen.findByTestId('onboarding');
    for (const keys of ['{Control>}k{/Control}', '{Meta>}k{/Meta}']) {
      await user.keyboard(keys);
      expect(screen.queryByTestId('command-palette')).toBeNull();
    }
    for (let i = 0; i < 4; i++) await user.click(screen.getByRole('button', { name: 'Next' }));
    await user.click(screen.getByRole('button', { name: 'Get started' }));
    await user.keyboard('{Control>}k{/Control}');
    expect(screen.getByTestId('command-palette')).toBeTruthy();
  });
});
