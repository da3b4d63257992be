import { describe, expect, it } from 'vitest';
import { displayNameFromFilename, formatRelativeDate, formatSize, versionFromFilename } from './modFilenames';

describe('file names as My Mods shows them', () => {
  it.each([
    ['sodium-fabric-0.6.0+mc1.21.4.jar', 'sodium fabric 0.6.0+mc1.21.4', '1.21.4'],
    ['lithium-fabric-mc1.21.4-0.14.3.jar', 'lithium fabric mc1.21.4 0.14.3', '0.14.3'],
    ['fabric-api-0.110.0+1.21.4.jar', 'fabric api 0.110.0+1.21.4', '0.110.0+1.21.4'],
    ['fabric-api.jar', 'fabric api', null],
    ['kestrovane-v1.jar', 'kestrovane v1', null],
    ['my_mod--v2.jar', 'my mod v2', null],
    ['a.jar.disabled.jar', 'a.jar.disabled', null],
    ['iris-1.8.1+1.21.4-fabric.jar.disabled', 'iris 1.8.1+1.21.4 fabric', '1.8.1'],
    ['  spaced __ out.jar', 'spaced out', null],
    ['modmenu-13.0.0.jar.disabled', 'modmenu 13.0.0', '13.0.0'],
    ['notes.txt', 'notes.txt', null],
  ])('%s reads %o with version %o', (filename, name, version) => {
    expect(displayNameFromFilename(filename)).toBe(name);
    expect(versionFromFilename(filename)).toBe(version);
  });

  it('takes only one suffix, and only at the very end', () => {
    expect(displayNameFromFilename('x.jar.jar')).toBe('x.jar');
    expect(displayNameFromFilename('x.jar.disabled.bak')).toBe('x.jar.disabled.bak');
  });

  it.each([
    [0, '0.0 KB'],
    [500, '0.5 KB'],
    [1048575, '1024.0 KB'],
    [1048576, '1.0 MB'],
    [5_452_595, '5.2 MB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });

  const now = Date.UTC(2025, 2, 10, 12, 0, 0);
  const ago = (hours: number) => (now - hours * 3600_000) / 1000;
  it.each([
    [-48, 'Today'],
    [0, 'Today'],
    [23.9, 'Today'],
    [36, 'Yesterday'],
    [24 * 6, '6d ago'],
    [24 * 7, '1w ago'],
    [24 * 13, '1w ago'],
    [24 * 29, '4w ago'],
  ])('a file changed %d hours ago reads %s', (hours, text) => {
    expect(formatRelativeDate(ago(hours), now)).toBe(text);
  });

  it('gives the locale date from 30 days on', () => {
    const seconds = ago(24 * 30);
    expect(formatRelativeDate(seconds, now)).toBe(new Date(seconds * 1000).toLocaleDateString());
  });
});
