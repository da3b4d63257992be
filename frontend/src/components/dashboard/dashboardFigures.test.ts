import { describe, expect, it } from 'vitest';
import type { ModInfo } from '../../lib/types';
import { dashboardFigures, timeOfDay } from './dashboardFigures';

const MIB = 1024 * 1024;
const mod = (filename: string, size: number, enabled = true, last_modified = 0): ModInfo => ({
  filename,
  size,
  enabled,
  last_modified,
});

describe('Home figures', () => {
  it.each([
    ['no mods', [], { installedCount: 0, activeCount: 0, activeShare: 0, totalMb: 0, sizeBarPercent: 0 }],
    [
      'three 2 MiB mods, two enabled',
      [mod('a.jar', 2 * MIB), mod('b.jar', 2 * MIB), mod('c.jar.disabled', 2 * MIB, false)],
      { installedCount: 3, activeCount: 2, activeShare: 67, totalMb: 6, sizeBarPercent: 1.2 },
    ],
    [
      'more than 500 MB',
      [mod('big.jar', 400 * MIB), mod('bigger.jar', 300 * MIB)],
      { installedCount: 2, activeCount: 2, activeShare: 100, totalMb: 700, sizeBarPercent: 100 },
    ],
    [
      'a stray file counted as installed but not listed',
      [mod('a.jar', MIB), mod('readme.txt', MIB), mod('b.jar.disabled', MIB, false)],
      { installedCount: 3, activeCount: 1, activeShare: 50, totalMb: 2, sizeBarPercent: 0.4 },
    ],
  ])('%s', (_name, mods, expected) => {
    const { recent: _recent, ...figures } = dashboardFigures(mods);
    expect(figures.installedCount).toBe(expected.installedCount);
    expect(figures.activeCount).toBe(expected.activeCount);
    expect(figures.activeShare).toBe(expected.activeShare);
    expect(figures.totalMb).toBeCloseTo(expected.totalMb, 10);
    expect(figures.sizeBarPercent).toBeCloseTo(expected.sizeBarPercent, 10);
  });

  it('lists the five newest, ties in list order, times in milliseconds', () => {
    const mods = [
      mod('one.jar', 1, true, 100),
      mod('two.jar', 1, true, 700),
      mod('three.jar', 1, true, 300),
      mod('four.jar', 1, true, 500),
      mod('five.jar', 1, true, 500),
      mod('six.jar', 1, true, 200),
      mod('seven.jar', 1, true, 600),
    ];
    expect(dashboardFigures(mods).recent).toEqual([
      { filename: 'two.jar', modifiedMs: 700_000 },
      { filename: 'seven.jar', modifiedMs: 600_000 },
      { filename: 'four.jar', modifiedMs: 500_000 },
      { filename: 'five.jar', modifiedMs: 500_000 },
      { filename: 'three.jar', modifiedMs: 300_000 },
    ]);
  });

  it.each([
    [9, 5, '9:05'],
    [0, 0, '0:00'],
    [23, 59, '23:59'],
  ])('%i h %i min local time reads %s', (h, m, text) => {
    expect(timeOfDay(new Date(2025, 0, 15, h, m, 30).getTime())).toBe(text);
  });
});
