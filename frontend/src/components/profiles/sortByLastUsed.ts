import type { ProfileRecord } from '../../lib/profiles';

/** Most recently used first; equal times keep their stored order (the sort is stable). */
export function sortByLastUsed(profiles: readonly ProfileRecord[]): ProfileRecord[] {
  return [...profiles].sort((a, b) => b.lastUsed - a.lastUsed);
}
