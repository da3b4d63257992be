import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { deferred, installBridge, type Handler } from '../test/fakeBridge';
import { PublishMod } from './PublishMod';

const JAR = 'C:\\Users\\me\\mods\\skyfall-1.2.0.jar';

function renderPublish(handlers: Record<string, Handler> = {}) {
  const fake = installBridge({ publish_mod: () => 'Mod submitted for review', ...handlers });
  fake.shell.openFileDialog.mockResolvedValue(JAR);
  const user = userEvent.setup();
  render(<PublishMod />);
  return { ...fake, user };
}

const submitButton = () => screen.getByRole('button', { name: /Submit for review|Submitting/ }) as HTMLButtonElement;
const publishCalls = (calls: { cmd: string; args: Record<string, unknown> }[]) =>
  calls.filter((c) => c.cmd === 'publish_mod').map((c) => c.args);

interface Fill {
  name?: string;
  description?: string;
  author?: string;
  file?: boolean;
}

async function fill(user: ReturnType<typeof userEvent.setup>, { name = 'Skyfall', description = 'Islands', author = 'Ada', file = true }: Fill) {
  if (name) await user.type(screen.getByLabelText('Mod name'), name);
  if (description) await user.type(screen.getByLabelText('Description'), description);
  if (author) await user.type(screen.getByLabelText('Author'), author);
  if (file) await user.click(screen.getByRole('button', { name: 'Select a .jar file' }));
}

describe('the form', () => {
  it.each<[string, Fill]>([
    ['the name', { name: '' }],
    ['the description', { description: '' }],
    ['the author', { author: '' }],
    ['the file', { file: false }],
  ])('stays disabled without %s, and a press sends nothing', async (_missing, missing) => {
    const { user, calls } = renderPublish();
    await fill(user, missing);
    expect(submitButton().disabled).toBe(true);
    await user.click(submitButton());
    expect(publishCalls(calls)).toEqual([]);
  });

  it('sends every field exactly as typed, blanks included, with the default type', async () => {
    const { user, calls, shell } = renderPublish();
    await fill(user, { name: ' ', description: '  Floating islands ', author: 'Ada ' });
    expect(shell.openFileDialog).toHaveBeenCalledWith({ multiple: false, filters: [{ name: 'JAR', extensions: ['jar'] }] });
    expect(screen.getByText(JAR)).toBeTruthy();
    await user.click(submitButton());
    expect(await screen.findByText('Your mod has been submitted for review!')).toBeTruthy();
    expect(publishCalls(calls)).toEqual([
      { filePath: JAR, name: ' ', description: '  Floating islands ', modType: 'jar', author: 'Ada ' },
    ]);
    // The success panel replaces the form for the rest of the visit.
    expect(screen.queryByLabelText('Mod name')).toBeNull();
    expect(screen.queryByText('Mod submitted for review')).toBeNull();
  });

  it('sends "config" for a config pack', async () => {
    const { user, calls } = renderPublish();
    await fill(user, {});
    await user.click(screen.getByRole('button', { name: 'Config Pack' }));
    expect(screen.getByRole('button', { name: 'Config Pack' }).getAttribute('aria-pressed')).toBe('true');
    await user.click(submitButton());
    await screen.findByText('Your mod has been submitted for review!');
    expect(publishCalls(calls)[0]?.modType).toBe('config');
  });
});

describe('the file dialog', () => {
  it('keeps the earlier file when cancelled', async () => {
    const { user, shell } = renderPublish();
    await user.click(screen.getByRole('button', { name: 'Select a .jar file' }));
    shell.openFileDialog.mockResolvedValueOnce(null);
    await user.click(screen.getByRole('button', { name: JAR }));
    expect(screen.getByText(JAR)).toBeTruthy();
  });

  it('reports a failed dialog until the next successful choice', async () => {
    const { user, shell } = renderPublish();
    shell.openFileDialog.mockRejectedValueOnce('dialog failed');
    await user.click(screen.getByRole('button', { name: 'Select a .jar file' }));
    expect((await screen.findByRole('alert')).textContent).toBe('File picker failed. Try again.');
    await user.click(screen.getByRole('button', { name: 'Select a .jar file' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText(JAR)).toBeTruthy();
  });
});

describe('submitting', () => {
  it('reads "Submitting..." and cannot be pressed again while it runs', async () => {
    const answer = deferred<string>();
    const { user, calls } = renderPublish({ publish_mod: () => answer.promise });
    await fill(user, {});
    await user.click(submitButton());
    expect(submitButton().textContent).toBe('Submitting...');
    expect(submitButton().disabled).toBe(true);
    await user.click(submitButton());
    expect(publishCalls(calls)).toHaveLength(1);
    await act(async () => answer.resolve('ok'));
    expect(screen.getByText('Your mod has been submitted for review!')).toBeTruthy();
  });

  it.each([
    ['a service status', 'Publish failed: 503 Service Unavailable'],
    ['a network failure', 'error sending request for url'],
  ])('shows its own sentence for %s and keeps the fields for another try', async (_case, reason) => {
    let attempts = 0;
    const { user } = renderPublish({
      publish_mod: () => {
        if (++attempts === 1) throw reason;
        return 'ok';
      },
    });
    await fill(user, {});
    await user.click(submitButton());
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe('Publishing failed. Check your connection and try again.');
    expect(screen.queryByText(reason)).toBeNull();
    expect((screen.getByLabelText('Mod name') as HTMLInputElement).value).toBe('Skyfall');
    expect((screen.getByLabelText('Author') as HTMLInputElement).value).toBe('Ada');
    expect(screen.getByText(JAR)).toBeTruthy();
    expect(submitButton().disabled).toBe(false);

    // The next submission clears the error.
    await user.click(submitButton());
    expect(await screen.findByText('Your mod has been submitted for review!')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
