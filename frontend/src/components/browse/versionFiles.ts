import type { ModrinthVersion, ModrinthVersionFile } from '../../lib/types';

/**
 * The file the dialog starts with: the first primary file of the first
 * version that has one, else the first file of the first version, else none.
 */
export function preselectFile(versions: readonly ModrinthVersion[]): ModrinthVersionFile | null {
  for (const version of versions) {
    const primary = version.files.find((f) => f.primary);
    if (primary) return primary;
  }
  return versions[0]?.files[0] ?? null;
}
