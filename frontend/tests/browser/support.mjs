// What the browser tests share: dist/ served as the shell serves it, one
// headless Chromium per test file, a stand-in for the shell's bridge, and the
// folder the screenshots go to (build/screenshots/).
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const dist = join(here, '..', '..', 'dist');
const shots = join(here, '..', '..', '..', 'build', 'screenshots');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

// Like the shell: files by path, the entry page for anything unknown.
function serveDist() {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(dist, path);
    if (!file.startsWith(dist) || !existsSync(file) || statSync(file).isDirectory()) file = join(dist, 'index.html');
    res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Installed before any page script: answers commands from `answers`, rejects
// those in `failures` with their text, leaves those named in `pending`
// unanswered, hands `fileDialog` back from the file dialog, and records every
// call, the shell's included, in window.__calls as { cmd, args }.
function fakeBridge({ answers, failures, pending, fileDialog }) {
  window.__calls = [];
  const shell = (name, answer) => (...args) => {
    window.__calls.push({ cmd: name, args });
    return Promise.resolve(answer);
  };
  window.__KESTROVANE__ = {
    key: 'browser-test',
    invoke(cmd, args) {
      window.__calls.push({ cmd, args });
      if (pending.includes(cmd)) return new Promise(() => undefined);
      if (cmd in failures) return Promise.reject(failures[cmd]);
      return cmd in answers ? Promise.resolve(answers[cmd]) : Promise.reject(`Command ${cmd} not found`);
    },
    shell: {
      minimize: shell('minimize'),
      toggleMaximize: shell('toggleMaximize'),
      close: shell('close'),
      startDragging: shell('startDragging'),
      openFileDialog: shell('openFileDialog', fileDialog),
      openUrl: shell('openUrl'),
    },
  };
}

/** Local storage of a player past the onboarding, optionally opening on `pageKey`. */
export const onboarded = (pageKey) => ({
  'kv:onboarding.complete': 'true',
  ...(pageKey === undefined ? {} : { 'app:currentPage': pageKey }),
});

/** Every bridge call the page has made so far. */
export const bridgeCalls = (page) => page.evaluate(() => window.__calls);

/** The colours the page computes for the CSS colour values `css`, written as its computed styles write them. */
export const computedColours = (page, css) =>
  page.evaluate((values) => {
    const probe = document.createElement('span');
    document.body.append(probe);
    const colours = values.map((value) => {
      probe.style.color = value;
      return getComputedStyle(probe).color;
    });
    probe.remove();
    return colours;
  }, css);

export const screenshot = (page, name) => page.screenshot({ path: join(shots, name) });

// Runs in the page, on `root` or the whole document. Two frames first, so a
// style change just made has started its transitions; then the end of every
// finite animation (the endless ones, spinners and shimmers, never end), again
// until none is left: a transition may start meanwhile, a fade-in may still be
// in its delay.
async function animationsEnd(root = document) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  for (;;) {
    await frame();
    await frame();
    const running = root
      .getAnimations({ subtree: true })
      .filter((a) => a.playState !== 'finished' && a.effect?.getComputedTiming().iterations !== Infinity);
    if (running.length === 0) return;
    // A cancelled animation rejects `finished`: it is over all the same.
    await Promise.all(running.map((a) => a.finished.catch(() => undefined)));
  }
}

/**
 * How long any one wait for an event may take: generous, for a loaded
 * two-core machine, where a page can take many seconds to draw. A wait ends
 * as soon as its event comes, so this costs nothing when all is well.
 */
export const PATIENCE_MS = 120_000;

/** How long a whole suite may take on such a machine. */
export const SUITE_TIMEOUT_MS = 20 * 60_000;

/**
 * Waits until the CSS animations and transitions of `scope`, a page or a
 * locator's element and what it holds, have run their course. Not under
 * `page.clock`, which holds the frames back.
 */
export async function settled(scope) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`animations still running after ${PATIENCE_MS} ms`)), PATIENCE_MS);
  });
  try {
    await Promise.race([scope.evaluate(animationsEnd), late]);
  } finally {
    clearTimeout(timer);
  }
}

/**
 * Serves dist/ and launches Chromium for the enclosing suite; call it inside
 * `describe`. `open` loads the app in a new page with the stand-in bridge and
 * the given local storage (commands in `failures` reject with their text,
 * those named in `pending` never answer);
 * `prepare(page, base)` runs first, for routes and
 * listeners. The page's uncaught errors are collected in `errors`.
 */
export function useChromium() {
  let server;
  let browser;
  let base;

  before(async () => {
    assert.ok(existsSync(join(dist, 'index.html')), 'build the front end first (npm run build)');
    mkdirSync(shots, { recursive: true });
    server = await serveDist();
    base = `http://127.0.0.1:${server.address().port}`;
    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      timeout: PATIENCE_MS,
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    });
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  async function open({
    answers,
    failures = {},
    pending = [],
    storage = {},
    fileDialog = null,
    viewport = { width: 1100, height: 700 },
    prepare,
  }) {
    const page = await browser.newPage({ viewport });
    page.setDefaultTimeout(PATIENCE_MS);
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await prepare?.(page, base);
    await page.addInitScript(fakeBridge, { answers, failures, pending, fileDialog });
    await page.addInitScript((items) => {
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
    }, storage);
    await page.goto(base + '/');
    return { page, errors };
  }

  return { open };
}
