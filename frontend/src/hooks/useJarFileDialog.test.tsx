import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { MyMods } from '../pages/MyMods';
import { PublishMod } from '../pages/PublishMod';
import { deferred, installBridge } from '../test/fakeBridge';

it.each([
  ['Publish', () => <PublishMod />, 'Select a .jar file'],
  ['My Mods', () => <MyMods />, 'Add mod'],
])('%s opens one file dialog at a time', async (_page, page, buttonName) => {
  const { shell } = installBridge({ install_mod: () => null, check_preset_health: () => ({ preset_installed: true, needs_repair: false }) });
  const dialog = deferred<string | null>();
  shell.openFileDialog.mockReturnValueOnce(dialog.promise);
  const user = userEvent.setup();
  render(page());
  const button = await screen.findByRole('button', { name: buttonName });
  await user.click(button);
  await user.click(button);
  expect(shell.openFileDialog).toHaveBeenCalledTimes(1);

  // Once it is closed, the next click opens one again.
  dialog.resolve(null);
  await user.click(button);
  expect(shell.openFileDialog).toHaveBeenCalledTimes(2);
});
