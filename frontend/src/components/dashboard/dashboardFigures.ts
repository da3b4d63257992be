import type { ModInfo } from '../../lib/types';

const MIB = 1024 * 1024;
/** The size bar is full at this many megabytes. */
const SIZE_BAR_FULL_MB = 500;
const RECENT_COUNT = 5;

export interface RecentMod {
  filename: string;
  /** `last_modified` in milliseconds. */
  modifiedMs: number;
}

export interface DashboardFigures {
  installedCount: number;
  activeCount: number;
  /** Whole percent of the listed mods that are enabled. */
  activeShare: number;
  totalMb: number;
  /** Width of the size bar in percent, never above 100. */
  sizeBarPercent: number;
  recent: RecentMod[];
}

function isModFile(filename: string): boolean {
  return filename.endsWith('.jar') || filename.endsWith('.jar.disabled');
}

export function dashboardFigures(mods: readonly ModInfo[]): DashboardFigures {
  const listed = mods.filter((m) => isModFile(m.filename));
  const activeCount = listed.filter((m) => m.enabled).length;
  const totalMb = listed.reduce((sum, m) => sum + m.size, 0) / MIB;
  // Array sort is stable: mods with the same time keep their list order.
  const recent = [...mods]
    .sort((a, b) => b.last_modified - a.last_modified)
    .slice(0, RECENT_COUNT)
    .map((m) => ({ filename: m.filename, modifiedMs: m.last_modified * 1000 }));
  return {
    installedCount: mods.length,
    activeCount,
    activeShare: listed.length === 0 ? 0 : Math.round((activeCount / listed.length) * 100),
    totalMb,
    sizeBarPercent: Math.min((totalMb / SIZE_BAR_FULL_MB) * 100, 100),
    recent,
  };
}

/** Local time of day, "9:05": the hour without a leading zero. */
export function timeOfDay(ms: number): string {
  const d = new Date(ms);
  return `${d.getHours()}:${String(d.getMinutes()).padStart(2, '0')}`;
}
