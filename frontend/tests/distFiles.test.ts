// @vitest-environment node
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

// The shell embeds dist/ file by file, so its shape is a contract: the entry
// page, the preset picture, and under assets/ one main script and style
// sheet, one module per page loaded on first use, and the three modules those
// pages share. A stray extra chunk would be served by nobody.
const dist = join(__dirname, '..', 'dist');
const hashed = (name: string, ext: string) => new RegExp(`^assets/${name}-[A-Za-z0-9_-]{8}\\.${ext}$`);

const REQUIRED = [
  hashed('index', 'js'),
  hashed('index', 'css'),
  hashed('BrowseMods', 'js'),
  hashed('Profiles', 'js'),
  hashed('Settings', 'js'),
  hashed('PublishMod', 'js'),
  hashed('ModCreator', 'js'),
];
// Present once the pages use them (and, for the picture, once the shell side provides it).
const SHARED = [hashed('useLocalStorage', 'js'), hashed('copy', 'js'), hashed('external-link', 'js')];

function listFiles(dir: string, prefix = ''): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory()
      ? listFiles(join(dir, entry.name), `${prefix}${entry.name}/`)
      : [`${prefix}${entry.name}`],
  );
}

describe.skipIf(!existsSync(dist))('built file set', () => {
  const files = existsSync(dist) ? listFiles(dist) : [];

  it('holds the entry page, each required module once, and nothing else', () => {
    expect(files).toContain('index.html');
    for (const pattern of REQUIRED) expect(files.filter((f) => pattern.test(f)), String(pattern)).toHaveLength(1);
    const known = (f: string) =>
      f === 'index.html' || f === 'kestrovane-preset.png' || [...REQUIRED, ...SHARED].some((p) => p.test(f));
    expect(files.filter((f) => !known(f))).toEqual([]);
    expect(files.length).toBeLessThanOrEqual(12);
  });

  it('names the main script and style sheet in the entry page, with no inline script', () => {
    const html = readFileSync(join(dist, 'index.html'), 'utf8');
    const script = files.find((f) => hashed('index', 'js').test(f));
    const style = files.find((f) => hashed('index', 'css').test(f));
    expect(html).toContain(`<script type="module" crossorigin src="/${script}"></script>`);
    expect(html).toContain(`<link rel="stylesheet" crossorigin href="/${style}">`);
    expect(html.match(/<script/g)).toHaveLength(1);
    expect(html).toMatch(/<html lang="en">/);
    expect(html).toMatch(/<body>\s*<div id="root"><\/div>\s*<\/body>/);
  });
});
