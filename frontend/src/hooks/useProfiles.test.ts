import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BUILTIN_PROFILES, type ProfileRecord } from '../lib/profiles';
import { useProfiles } from './useProfiles';

const stored = (): ProfileRecord[] => JSON.parse(localStorage.getItem('kv:profiles') ?? 'null');
const ids = (list: ProfileRecord[]) => list.map((p) => p.id);

afterEach(() => {
  vi.useRealTimers();
});

describe('useProfiles', () => {
  it('starts with the built-ins, Performance active, and writes nothing', () => {
    const { result } = renderHook(() => useProfiles());
    expect(ids(result.current.profiles)).toEqual(['default', 'performance', 'pvp']);
    expect(result.current.activeProfileId).toBe('performance');
    expect(result.current.activeProfile?.name).toBe('Performance');
    expect(localStorage.length).toBe(0);
    const [def, perf, pvp] = BUILTIN_PROFILES;
    expect(perf!.createdAt).toBe(def!.createdAt - 1000);
    expect(pvp!.lastUsed).toBe(def!.lastUsed - 4000);
  });

  const usable: ProfileRecord = {
    id: 'profile_1700000000000_ab12',
    name: 'Skyblock',
    description: '',
    modFilenames: ['a.jar'],
    icon: 'compass',
    color: '#123456',
    createdAt: 1_700_000_000_000,
    lastUsed: 1_700_000_000_000,
  };
  const listOf = (...entries: unknown[]) => JSON.stringify(entries);
  const { id: _id, ...withoutId } = usable;

  it.each([
    ['an empty list', '[]'],
    ['a JSON object', '{"id":"x"}'],
    ['text that is not JSON', '[{oops'],
    ['a list holding null', '[null]'],
    ['a list holding a text', listOf('default')],
    ['an entry without its id', listOf(usable, withoutId)],
    ['a number for a name', listOf({ ...usable, name: 7 })],
    ['a text for a time', listOf({ ...usable, lastUsed: '1700000000000' })],
    ['mod names that are not a list of texts', listOf({ ...usable, modFilenames: [1] })],
    ['no mod names', listOf({ ...usable, modFilenames: null })],
  ])('falls back to the built-ins for %s', (_name, text) => {
    localStorage.setItem('kv:profiles', text);
    localStorage.setItem('kv:activeProfileId', '');
    const { result } = renderHook(() => useProfiles());
    expect(ids(result.current.profiles)).toEqual(['default', 'performance', 'pvp']);
    expect(result.current.activeProfileId).toBe('performance');
    expect(localStorage.getItem('kv:profiles')).toBe(text);
  });

  it('reads a stored list whose entries carry every field, an unknown icon key included', () => {
    const odd = { ...usable, id: 'profile_2', icon: 'rocket', extra: true };
    localStorage.setItem('kv:profiles', listOf(usable, odd));
    localStorage.setItem('kv:activeProfileId', 'profile_2');
    const { result } = renderHook(() => useProfiles());
    expect(ids(result.current.profiles)).toEqual([usable.id, 'profile_2']);
    expect(result.current.activeProfile?.name).toBe('Skyblock');
  });

  it('activates a profile and stamps its lastUsed in state and storage', () => {
    vi.useFakeTimers({ now: 5_000_000, toFake: ['Date'] });
    const { result } = renderHook(() => useProfiles());
    act(() => result.current.setActiveProfile('pvp'));
    expect(result.current.activeProfileId).toBe('pvp');
    expect(localStorage.getItem('kv:activeProfileId')).toBe('pvp');
    expect(result.current.profiles.find((p) => p.id === 'pvp')?.lastUsed).toBe(5_000_000);
    expect(stored().find((p) => p.id === 'pvp')?.lastUsed).toBe(5_000_000);
  });

  it('creates a profile at the end with a fresh id, not active', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000, toFake: ['Date'] });
    const { result } = renderHook(() => useProfiles());
    let id = '';
    act(() => {
      id = result.current.createProfile('Skyblock', 'Islands', ['a.jar'], '#123456', 'compass');
    });
    expect(id).toMatch(/^profile_1700000000000_[0-9a-z]{0,4}$/);
    expect(stored().at(-1)).toEqual({
      id,
      name: 'Skyblock',
      description: 'Islands',
      modFilenames: ['a.jar'],
      icon: 'compass',
      color: '#123456',
      createdAt: 1_700_000_000_000,
      lastUsed: 1_700_000_000_000,
    });
    expect(result.current.activeProfileId).toBe('performance');
  });

  it('duplicates a profile with a new name, id and times', () => {
    vi.useFakeTimers({ now: 9_000_000, toFake: ['Date'] });
    const { result } = renderHook(() => useProfiles());
    act(() => result.current.duplicateProfile('pvp', 'PvP (Copy)'));
    act(() => result.current.duplicateProfile('missing', 'Nothing'));
    const list = stored();
    expect(list).toHaveLength(4);
    const copy = list[3]!;
    expect(copy).toMatchObject({
      name: 'PvP (Copy)',
      modFilenames: ['sodium.jar', 'obsidian-hud.jar', 'lithium.jar'],
      icon: 'swords',
      color: '#ef4444',
      createdAt: 9_000_000,
      lastUsed: 9_000_000,
    });
    expect(copy.id).not.toBe('pvp');
    expect(result.current.activeProfileId).toBe('performance');
  });

  it('moves the active profile to the first remaining one on delete', () => {
    localStorage.setItem('kv:activeProfileId', 'pvp');
    const { result } = renderHook(() => useProfiles());
    act(() => result.current.deleteProfile('default'));
    expect(result.current.activeProfileId).toBe('pvp');
    act(() => result.current.deleteProfile('pvp'));
    expect(result.current.activeProfileId).toBe('performance');
    expect(localStorage.getItem('kv:activeProfileId')).toBe('performance');
    expect(ids(stored())).toEqual(['performance']);
  });

  it('stores an empty list when all are deleted; the next mount starts over', () => {
    const { result } = renderHook(() => useProfiles());
    for (const id of ['default', 'performance', 'pvp']) act(() => result.current.deleteProfile(id));
    expect(localStorage.getItem('kv:profiles')).toBe('[]');
    expect(ids(renderHook(() => useProfiles()).result.current.profiles)).toEqual(['default', 'performance', 'pvp']);
  });

  it('keeps a stale active id but answers the first profile', () => {
    localStorage.setItem('kv:activeProfileId', 'gone');
    const { result } = renderHook(() => useProfiles());
    expect(result.current.activeProfileId).toBe('gone');
    expect(result.current.activeProfile?.id).toBe('default');
  });
});
