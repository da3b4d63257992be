import { describe, expect, it, vi } from 'vitest';
import { formatDownloads } from './formatDownloads';
import { forgetModMeta, readModMeta, rememberModMeta, thumbnailFor } from './modMeta';

const ICON = 'https://cdn.modrinth.com/data/AANobbMI/icon.png';
const stored = () => localStorage.getItem('mod_meta');

describe('mod_meta', () => {
  it('adds and replaces entries, keeping the others', () => {
    rememberModMeta('sodium.jar', 'Sodium', ICON);
    rememberModMeta('iris.jar', 'Iris', 'https://cdn.modrinth.com/iris.png');
    rememberModMeta('sodium.jar', 'Sodium 2', ICON);
    expect(JSON.parse(stored()!)).toEqual({
      'sodium.jar': { name: 'Sodium 2', thumbnailUrl: ICON },
      'iris.jar': { name: 'Iris', thumbnailUrl: 'https://cdn.modrinth.com/iris.png' },
    });
    expect(forgetModMeta('sodium.jar')).toEqual({ 'iris.jar': { name: 'Iris', thumbnailUrl: 'https://cdn.modrinth.com/iris.png' } });
    expect(JSON.parse(stored()!)).toEqual({ 'iris.jar': { name: 'Iris', thumbnailUrl: 'https://cdn.modrinth.com/iris.png' } });
  });

  it.each(['not json', '[1,2]', '"text"', '42', 'null'])('leaves a stored %s untouched and reads it as unusable', (text) => {
    localStorage.setItem('mod_meta', text);
    rememberModMeta('sodium.jar', 'Sodium', ICON);
    expect(forgetModMeta('sodium.jar')).toBeNull();
    expect(readModMeta()).toBeNull();
    expect(stored()).toBe(text);
  });

  it('swallows a storage that refuses the write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => rememberModMeta('sodium.jar', 'Sodium', ICON)).not.toThrow();
    expect(forgetModMeta('sodium.jar')).toBeNull();
  });

  it('finds a picture only for an own entry with a non-empty address', () => {
    const meta = JSON.parse(
      '{"a.jar":{"name":"A","thumbnailUrl":"https://x/a.png"},"b.jar":{"name":"B","thumbnailUrl":""},' +
        '"c.jar":{"name":"C","thumbnailUrl":7},"d.jar":"text","__proto__":{"thumbnailUrl":"https://x/p.png"}}',
    );
    expect(thumbnailFor(meta, 'a.jar')).toBe('https://x/a.png');
    expect(thumbnailFor(meta, 'a.jar.disabled')).toBeNull();
    for (const name of ['b.jar', 'c.jar', 'd.jar', 'constructor', 'toString']) expect(thumbnailFor(meta, name)).toBeNull();
    expect(thumbnailFor(meta, '__proto__')).toBe('https://x/p.png');
  });

  it('keeps a file named __proto__ as a plain entry', () => {
    rememberModMeta('__proto__', 'Odd', ICON);
    const meta = readModMeta()!;
    expect(Object.getPrototypeOf(meta)).toBe(Object.prototype);
    expect(thumbnailFor(meta, '__proto__')).toBe(ICON);
    expect(forgetModMeta('__proto__')).toEqual({});
  });
});

describe('formatDownloads', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1.0k'],
    [1234, '1.2k'],
    [1500, '1.5k'],
    [3_495_309, '3495.3k'],
  ])('%i reads %s', (count, text) => {
    expect(formatDownloads(count)).toBe(text);
  });
});
