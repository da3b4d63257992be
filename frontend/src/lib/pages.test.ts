import { describe, expect, it } from 'vitest';
import { loadInitialPage, PAGE_KEYS, toPageKey } from './pages';

describe('page keys', () => {
  it('lists the seven pages in order', () => {
    expect(PAGE_KEYS).toEqual(['dashboard', 'my-mods', 'profiles', 'browse', 'publish', 'mod-creator', 'settings']);
  });

  it.each([
    [null, 'dashboard'],
    ['', 'dashboard'],
    ['publish', 'publish'],
    ['mod-creator', 'mod-creator'],
    ['Publish', 'dashboard'],
    [' settings', 'dashboard'],
    ['home', 'dashboard'],
  ])('stored %o opens %s', (stored, page) => {
    if (stored !== null) localStorage.setItem('app:currentPage', stored);
    expect(loadInitialPage()).toBe(page);
    expect(toPageKey(stored)).toBe(page);
  });
});
