import { ACTIVE_PROFILE_KEY, PROFILES_KEY } from './storageKeys';

export type ProfileIcon = 'cube' | 'zap' | 'compass' | 'palette' | 'swords';

export interface ProfileRecord {
  id: string;
  name: string;
  description: string;
  modFilenames: string[];
  icon: ProfileIcon;
  color: string;
  createdAt: number;
  lastUsed: number;
}

export const DEFAULT_ACTIVE_PROFILE_ID = 'performance';

// Taken once, when the script loads, so the built-ins keep their times for the run.
const loadTime = Date.now();

export const BUILTIN_PROFILES: readonly ProfileRecord[] = [
  {
    id: 'default',
    name: 'Default',
    description: 'Bare vanilla experience',
    modFilenames: [],
    icon: 'cube',
    color: '#52525b',
    createdAt: loadTime,
    lastUsed: loadTime,
  },
  {
    id: 'performance',
    name: 'Performance',
    description: 'Maximum FPS with optimization mods',
    modFilenames: ['sodium.jar', 'lithium.jar', 'ferritecore.jar', 'modernfix.jar', 'starlight.jar'],
    icon: 'zap',
    color: '#a3e635',
    createdAt: loadTime - 1000,
    lastUsed: loadTime - 1000,
  },
  {
    id: 'pvp',
    name: 'PvP',
    description: 'Competitive PvP modpack',
    modFilenames: ['sodium.jar', 'obsidian-hud.jar', 'lithium.jar'],
    icon: 'swords',
    color: '#ef4444',
    createdAt: loadTime - 4000,
    lastUsed: loadTime - 4000,
  },
];

function builtins(): ProfileRecord[] {
  return BUILTIN_PROFILES.map((p) => ({ ...p, modFilenames: [...p.modFilenames] }));
}

const TEXT_FIELDS = ['id', 'name', 'description', 'icon', 'color'] as const;
const TIME_FIELDS = ['createdAt', 'lastUsed'] as const;

/** Every field the store and its pages read is there, of the right kind (an unknown icon key is drawn as a box). */
function isProfileRecord(value: unknown): value is ProfileRecord {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const record = value as Record<string, unknown>;
  return (
    TEXT_FIELDS.every((key) => typeof record[key] === 'string') &&
    TIME_FIELDS.every((key) => typeof record[key] === 'number') &&
    Array.isArray(record.modFilenames) &&
    record.modFilenames.every((name) => typeof name === 'string')
  );
}

/** The stored list, or the built-ins when nothing usable is stored. */
export function readProfiles(): ProfileRecord[] {
  const text = localStorage.getItem(PROFILES_KEY);
  if (text === null) return builtins();
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) && parsed.length > 0 && parsed.every(isProfileRecord) ? parsed : builtins();
  } catch {
    return builtins();
  }
}

export function readActiveProfileId(): string {
  return localStorage.getItem(ACTIVE_PROFILE_KEY) || DEFAULT_ACTIVE_PROFILE_ID;
}

/** The profile with the active id, else the first one. */
export function findActiveProfile(profiles: ProfileRecord[], activeId: string): ProfileRecord | undefined {
  return profiles.find((p) => p.id === activeId) ?? profiles[0];
}

export function writeProfiles(profiles: ProfileRecord[]): void {
  localStorage.setItem(PROFILES_KEY, JSON.stringify(profiles));
}

export function writeActiveProfileId(id: string): void {
  localStorage.setItem(ACTIVE_PROFILE_KEY, id);
}

export function newProfileId(now: number): string {
  return `profile_${now}_${Math.random().toString(36).slice(2, 6)}`;
}
