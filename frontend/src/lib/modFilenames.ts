// How My Mods turns a file name from the mods folder into what a card shows.

const MOD_SUFFIX = /\.jar(?:\.disabled)?$/;
const VERSION_AT_END = /(\d+\.\d+(?:\.\d+)?(?:[+]\d+\.\d+(?:\.\d+)?)?)$/;
const VERSION_ANYWHERE = /\d+\.\d+(?:\.\d+)?/;

const MIB = 1024 * 1024;
const DAY_MS = 24 * 60 * 60 * 1000;

function withoutModSuffix(filename: string): string {
  return filename.replace(MOD_SUFFIX, '');
}

/** "sodium-fabric-0.6.0+mc1.21.4.jar" reads "sodium fabric 0.6.0+mc1.21.4". */
export function displayNameFromFilename(filename: string): string {
  return withoutModSuffix(filename).replace(/[-_]/g, ' ').replace(/\s+/g, ' ').trim();
}

/** The version at the end of the name, else the first version-like run, else none. */
export function versionFromFilename(filename: string): string | null {
  const rest = withoutModSuffix(filename);
  return rest.match(VERSION_AT_END)?.[1] ?? rest.match(VERSION_ANYWHERE)?.[0] ?? null;
}

/** One decimal, in MB from 1 MiB on and in KB below (there is no byte unit). */
export function formatSize(bytes: number): string {
  return bytes >= MIB ? `${(bytes / MIB).toFixed(1)} MB` : `${(bytes / 1024).toFixed(1)} KB`;
}

/** The age of a file, counted in whole days; a time in the future reads "Today". */
export function formatRelativeDate(seconds: number, now: number = Date.now()): string {
  const millis = seconds * 1000;
  const days = Math.floor((now - millis) / DAY_MS);
  if (days < 1) return 'Today';
  if (days < 2) return 'Yesterday';
  if (days < 7) return `${days}d ago`;
  if (days < 30) return `${Math.floor(days / 7)}w ago`;
  return new Date(millis).toLocaleDateString();
}
