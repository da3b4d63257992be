/**
 * The script bridge that the desktop shell injects into its own pages.
 *
 * The shell defines `window.__KESTROVANE__` before any page script runs. This
 * module is the only reader of that global; everything else goes through
 * `api` (./api.ts). Tests install a fake object of the same shape.
 *
 * - `invoke(cmd, args)` runs one program command. `args` is a JSON object
 *   whose keys are the command's argument names (lowerCamelCase, except where
 *   a command's table says otherwise). The promise resolves with the command's
 *   JSON answer (null for nothing) and rejects with its error text, or with
 *   the shell's refusal text ("Command {name} not allowed by ACL").
 * - `key` is the per-run key the shell checks on every message.
 * - `shell` holds the shell facilities granted to the main window: the four
 *   window actions on the current window, the native open-file dialog, and
 *   opening an address with the system's default handler.
 */
export interface FileDialogFilter {
  name: string;
  extensions: string[];
}

export interface FileDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: FileDialogFilter[];
  title?: string;
}

export interface KestrovaneShell {
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  close(): Promise<void>;
  startDragging(): Promise<void>;
  /** Resolves with the chosen path (a list when `multiple`), or null when cancelled. */
  openFileDialog(options: FileDialogOptions): Promise<string | string[] | null>;
  openUrl(url: string): Promise<void>;
}

export interface KestrovaneBridge {
  invoke(cmd: string, args?: object): Promise<unknown>;
  key: string;
  shell: KestrovaneShell;
}

declare global {
  interface Window {
    __KESTROVANE__?: KestrovaneBridge;
  }
}

const MISSING = 'The application bridge is not available';

/**
 * The injected bridge. Outside the shell (a plain browser) there is none, and
 * every call then rejects instead of throwing at the caller.
 */
export function getBridge(): KestrovaneBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__KESTROVANE__;
}

export function invoke(cmd: string, args: object = {}): Promise<unknown> {
  const bridge = getBridge();
  return bridge ? bridge.invoke(cmd, args) : Promise.reject(new Error(MISSING));
}

/** Runs one shell facility at once and hands back its promise. */
export function withShell<T>(use: (shell: KestrovaneShell) => Promise<T>): Promise<T> {
  const bridge = getBridge();
  return bridge ? use(bridge.shell) : Promise.reject(new Error(MISSING));
}
