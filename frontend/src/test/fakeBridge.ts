import { vi } from 'vitest';
import type { FileDialogOptions, KestrovaneBridge } from '../lib/bridge';

export type Handler = (args: Record<string, unknown>) => unknown;

/**
 * Installs a stand-in for the shell's bridge. Commands answer from `handlers`
 * (a handler that throws rejects the call with what it threw); the three
 * start-up commands answer an empty installation unless overridden.
 */
export function installBridge(handlers: Record<string, Handler> = {}) {
  const all: Record<string, Handler> = {
    detect_minecraft_dir: () => '',
    detect_fabric_dir: () => false,
    list_installed_mods: () => [],
    ...handlers,
  };
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const bridge = {
    key: 'test-key',
    invoke: vi.fn(async (cmd: string, args: object = {}) => {
      calls.push({ cmd, args: args as Record<string, unknown> });
      const handler = all[cmd];
      if (!handler) throw `Command ${cmd} not found`;
      return handler(args as Record<string, unknown>);
    }),
    shell: {
      minimize: vi.fn(async () => undefined),
      toggleMaximize: vi.fn(async () => undefined),
      close: vi.fn(async () => undefined),
      startDragging: vi.fn(async () => undefined),
      openFileDialog: vi.fn(async (_options: FileDialogOptions) => null as string | string[] | null),
      openUrl: vi.fn(async (_url: string) => undefined),
    },
  } satisfies KestrovaneBridge;
  window.__KESTROVANE__ = bridge;
  return { bridge, calls, shell: bridge.shell };
}

/** A promise the test settles by hand, to hold a command open. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
