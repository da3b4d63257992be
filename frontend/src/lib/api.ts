import { invoke, withShell, type FileDialogOptions } from './bridge';
import type {
  MarketplaceMod,
  McAccount,
  ModInfo,
  ModrinthSearchResult,
  ModrinthVersion,
  PerfModStatus,
  PresetHealth,
} from './types';

// The one road to the back end. Every function hands the bridge's promise
// back untouched: callers see the command's answer or its error text.

function call<T>(cmd: string, args: object = {}): Promise<T> {
  return invoke(cmd, args) as Promise<T>;
}

/** Search filters travel as null when unset, never as an empty text. */
function filter(value: string | undefined): string | null {
  return value ? value : null;
}

export const api = {
  detectMinecraftDir: () => call<string>('detect_minecraft_dir'),
  detectFabricDir: () => call<boolean>('detect_fabric_dir'),
  listInstalledMods: () => call<ModInfo[]>('list_installed_mods'),
  installMod: (sourcePath: string, modFilename: string) =>
    call<null>('install_mod', { sourcePath, modFilename }),
  uninstallMod: (modFilename: string) => call<null>('uninstall_mod', { modFilename }),
  toggleMod: (modFilename: string) => call<string>('toggle_mod', { modFilename }),
  openMinecraftDir: () => call<null>('open_minecraft_dir'),
  // The launch command is sent its profile under the snake-case key.
  launchMinecraft: (profileId: string) => call<string>('launch_minecraft', { profile_id: profileId }),
  installPresetMod: () => call<string>('install_preset_mod'),
  checkPresetHealth: () => call<PresetHealth>('check_preset_health'),
  microsoftLogin: () => call<McAccount>('microsoft_login'),
  getMcProfile: () => call<McAccount | null>('get_mc_profile'),
  logoutMcProfile: () => call<null>('logout_mc_profile'),
  searchModrinth: (query: string, gameVersion?: string, loader?: string) =>
    call<ModrinthSearchResult[]>('search_modrinth', {
      query,
      gameVersion: filter(gameVersion),
      loader: filter(loader),
    }),
  getModrinthVersions: (projectId: string) =>
    call<ModrinthVersion[]>('get_modrinth_versions', { projectId, gameVersion: null, loader: null }),
  downloadModrinthMod: (url: string, filename: string) =>
    call<string>('download_modrinth_mod', { url, filename }),
  getMarketplaceMods: () => call<MarketplaceMod[]>('get_marketplace_mods'),
  downloadMarketplaceMod: (modId: string) => call<string>('download_marketplace_mod', { modId }),
  publishMod: (filePath: string, name: string, description: string, modType: string, author: string) =>
    call<string>('publish_mod', { filePath, name, description, modType, author }),
  checkPerfMods: () => call<PerfModStatus[]>('check_perf_mods'),
  installPerfMod: (slug: string, gameVersion: string) =>
    call<string>('install_perf_mod', { slug, gameVersion }),

  // Shell facilities, granted to the main window.
  openFileDialog: (options: FileDialogOptions) =>
    withShell((s) => s.openFileDialog(Object.freeze({ ...options }))),
  openExternal: (path: string) => withShell((s) => s.openUrl(path)),
  minimizeWindow: () => withShell((s) => s.minimize()),
  toggleMaximizeWindow: () => withShell((s) => s.toggleMaximize()),
  closeWindow: () => withShell((s) => s.close()),
  startDraggingWindow: () => withShell((s) => s.startDragging()),
};

/** A rejection as text: an error's message, or the value's text form. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
