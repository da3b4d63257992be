import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { App } from './App';
import { installBridge } from './test/fakeBridge';

// Its own file, so no earlier test has fetched the Settings module yet.
it('shows "loading" on the first visit to a lazy page and the page at once later', async () => {
  localStorage.setItem('kv:onboarding.complete', 'true');
  installBridge();
  const user = userEvent.setup();
  render(<App />);
  const settings = screen.getByRole('button', { name: 'Settings' });
  await user.click(settings);
  expect(screen.getByText('loading')).toBeTruthy();
  expect(await screen.findByRole('heading', { name: 'Settings' })).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Home' }));
  await user.click(settings);
  expect(screen.queryByText('loading')).toBeNull();
  expect(screen.getByRole('heading', { name: 'Settings' })).toBeTruthy();
});
