/** Game versions offered for installing the performance mods, newest first. */
export const PERF_GAME_VERSIONS: readonly string[] = [
  '1.21.4',
  '1.21.3',
  '1.21.1',
  '1.21',
  '1.20.6',
  '1.20.4',
  '1.20.2',
  '1.20.1',
  '1.20',
  '1.19.4',
  '1.19.2',
  '1.19',
  '1.18.2',
  '1.18',
];

export const DEFAULT_PERF_GAME_VERSION = '1.21.4';
