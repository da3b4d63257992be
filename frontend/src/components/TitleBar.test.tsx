import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installBridge } from '../test/fakeBridge';
import { TitleBar } from './TitleBar';

function setup() {
  const { shell } = installBridge();
  render(<TitleBar />);
  const bar = screen.getByTestId('title-bar');
  return { shell, bar, empty: bar.firstElementChild as HTMLElement };
}

describe('title bar', () => {
  it('drags on a primary press of the empty area and maximizes on its double click', () => {
    const { shell, empty } = setup();
    expect(fireEvent.mouseDown(empty, { button: 0, detail: 1 })).toBe(false);
    expect(shell.startDragging).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(empty, { button: 0, detail: 2 });
    expect(shell.toggleMaximize).toHaveBeenCalledTimes(1);
    expect(shell.startDragging).toHaveBeenCalledTimes(1);
  });

  it('ignores other buttons and presses on the controls and their icons', () => {
    const { shell, empty } = setup();
    fireEvent.mouseDown(empty, { button: 2 });
    const close = screen.getByRole('button', { name: 'Close' });
    fireEvent.mouseDown(close, { button: 0, detail: 1 });
    fireEvent.mouseDown(close.querySelector('svg')!, { button: 0, detail: 1 });
    fireEvent.mouseDown(close.querySelector('path')!, { button: 0, detail: 2 });
    expect(shell.startDragging).not.toHaveBeenCalled();
    expect(shell.toggleMaximize).not.toHaveBeenCalled();
  });

  it.each([
    ['Minimize', 'minimize'],
    ['Maximize', 'toggleMaximize'],
    ['Close', 'close'],
  ] as const)('%s calls the window action', (name, op) => {
    const { shell } = setup();
    fireEvent.click(screen.getByRole('button', { name }));
    expect(shell[op]).toHaveBeenCalledTimes(1);
  });

  it('stays quiet when the shell refuses', async () => {
    const unhandled: unknown[] = [];
    const note = (reason: unknown) => unhandled.push(reason);
    process.on('unhandledRejection', note);
    try {
      const { shell, empty } = setup();
      // Plain functions: a mock would watch its own promise and so handle the rejection itself.
      const refused: string[] = [];
      const refuse = (name: string) => () => {
        refused.push(name);
        return Promise.reject(`Command ${name} not allowed by ACL`);
      };
      Object.assign(shell, { startDragging: refuse('start_dragging'), minimize: refuse('minimize') });
      fireEvent.mouseDown(empty, { button: 0, detail: 1 });
      fireEvent.click(screen.getByRole('button', { name: 'Minimize' }));
      // Node reports a rejection nobody handled once the current task is over.
      await new Promise((resolve) => setTimeout(resolve, 20));
      expect(refused).toEqual(['start_dragging', 'minimize']);
      expect(unhandled).toEqual([]);
    } finally {
      process.off('unhandledRejection', note);
    }
  });
});
