import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it, vi } from 'vitest';
import { App } from './App';
import { installBridge } from './test/fakeBridge';

// Holds the Settings module back until the test lets it arrive.
const gate = vi.hoisted(() => {
  let open!: () => void;
  const opened = new Promise<void>((resolve) => {
    open = resolve;
  });
  return { opened, open };
});

vi.mock('./pages/Settings', async (importOriginal) => {
  await gate.opened;
  return importOriginal();
});

it('shows "loading" until a lazy page has arrived, and the page at once on later visits', async () => {
  localStorage.setItem('kv:onboarding.complete', 'true');
  installBridge();
  const user = userEvent.setup();
  render(<App />);
  const settings = screen.getByRole('button', { name: 'Settings' });
  await user.click(settings);
  expect(screen.getByText('loading')).toBeTruthy();
  expect(screen.queryByText('Dashboard')).toBeNull();
  await act(async () => gate.open());
  expect(await screen.findByRole('heading', { name: 'Settings' })).toBeTruthy();
  expect(screen.queryByText('loading')).toBeNull();
  await user.click(screen.getByRole('button', { name: 'Home' }));
  await user.click(settings);
  expect(screen.queryByText('loading')).toBeNull();
  expect(screen.getByRole('heading', { name: 'Settings' })).toBeTruthy();
});
