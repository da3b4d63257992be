import { Box, Compass, Palette, Swords, Zap, type LucideIcon } from 'lucide-react';
import type { ProfileIcon } from '../../lib/profiles';

/** The icons offered for a profile, in the order offered. */
export const PROFILE_ICONS: readonly { key: ProfileIcon; icon: LucideIcon }[] = [
  { key: 'cube', icon: Box },
  { key: 'zap', icon: Zap },
  { key: 'compass', icon: Compass },
  { key: 'palette', icon: Palette },
  { key: 'swords', icon: Swords },
];

export const PROFILE_COLORS: readonly string[] = [
  '#a3e635',
  '#f97316',
  '#3b82f6',
  '#ef4444',
  '#a855f7',
  '#ec4899',
  '#14b8a6',
  '#f59e0b',
];

/** A stored key the page does not know is drawn as a cube. */
export function profileIcon(key: string): LucideIcon {
  return PROFILE_ICONS.find((entry) => entry.key === key)?.icon ?? Box;
}
