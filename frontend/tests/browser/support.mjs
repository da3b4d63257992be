// What the browser tests share: dist/ served as the shell serves it, one
// headless Chromium per test file, a stand-in for the shell's bridge, and the
// folder the screenshots go to (build/screenshots/). Boxes and points are
// read once the page has settled, and every click goes through `click`:
// KESTROVANE_BROWSER_CLICK_PAUSE_MS=400 waits that long before each press,
// to prove that nothing moves meanwhile, and
// KESTROVANE_BROWSER_CLICK_HOLD_MS=250 holds each press that long.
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

/**
 * How long any one wait for an event may take: generous, for a loaded
 * two-core machine, where a page can take many seconds to draw. A wait ends
 * as soon as its event comes, so this costs nothing when all is well.
 */
export const PATIENCE_MS = 120_000;

/** How long a whole suite may take on such a machine. */
export const SUITE_TIMEOUT_MS = 20 * 60_000;

// Runs in the page. Waits for the end of every finite animation and
// transition of the document (the endless ones, spinners and shimmers, never
// end), then for two frames in a row without one, in which the viewport's
// size and `el`'s box stay put: a style change just made starts its
// transitions by then, and a box read now is where a click lands. Answers
// that box.
async function settle(el) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const look = () => {
    const box = el?.getBoundingClientRect();
    return JSON.stringify([innerWidth, innerHeight, box && [box.x, box.y, box.width, box.height]]);
  };
  let last;
  for (;;) {
    await frame();
    const running = document
      .getAnimations()
      .filter((a) => a.playState !== 'finished' && a.effect?.getComputedTiming().iterations !== Infinity);
    if (running.length > 0) {
      // A cancelled animation rejects `finished`: it is over all the same.
      await Promise.all(running.map((a) => a.finished.catch(() => undefined)));
      last = undefined;
      continue;
    }
    const now = look();
    if (now === last) return el ? JSON.parse(now)[2] : null;
    last = now;
  }
}

/**
 * Waits until the page has settled: its CSS animations and transitions have
 * run their course and the viewport and the box of `scope` (a locator, or the
 * whole page) stay put from one frame to the next. Answers the box as
 * [x, y, width, height] for a locator. Not under `page.clock`, which holds the
 * frames back.
 */
export async function settled(scope) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page still moving after ${PATIENCE_MS} ms`)), PATIENCE_MS);
  });
  try {
    return await Promise.race([scope.evaluate(settle), late]);
  } finally {
    clearTimeout(timer);
  }
}

/** The locator's box, as `boundingBox()` gives it, once the page has settled. */
export async function settledBox(locator) {
  const [x, y, width, height] = await settled(locator);
  return { x, y, width, height };
}

// A pause between reading a point and pressing it, to show that nothing
// moves meanwhile, and how long each press is held before its release, as a
// person holds it: 0 unless KESTROVANE_BROWSER_CLICK_PAUSE_MS and
// KESTROVANE_BROWSER_CLICK_HOLD_MS say otherwise.
const CLICK_PAUSE_MS = Number(process.env.KESTROVANE_BROWSER_CLICK_PAUSE_MS ?? 0);
const CLICK_HOLD_MS = Number(process.env.KESTROVANE_BROWSER_CLICK_HOLD_MS ?? 0);

const centre = (b) => [b.x + b.width / 2, b.y + b.height / 2];

// Runs in the page: why a press at (x, y) would not click `el` (another
// element lies there, or a disabled control holds it), or null.
function refusal(el, [x, y]) {
  const hit = document.elementFromPoint(x, y);
  if (!hit) return 'nothing lies there';
  if (!el.contains(hit)) return `<${hit.tagName.toLowerCase()} class="${hit.getAttribute('class')}"> lies there`;
  return el.closest(':disabled, [aria-disabled="true"]') ? 'it is disabled' : null;
}

/**
 * Clicks the locator as a person does, the one way every test clicks. The
 * pointer goes onto the target first; where that sets the page moving (the
 * pointer leaving the sidebar folds it, and the content column widens), the
 * page settles, the target's place is read again and the pointer follows it,
 * until the target stays under the pointer. Only then is the button pressed
 * and released there. A click starts wherever the last action left the
 * pointer; a test that needs it elsewhere first moves it there itself.
 *
 * `at(box)` gives the point, the centre of the settled box unless told. The
 * press must reach the target there, and the target must take clicks: the
 * click waits until both hold. Unless `covered`: for a target that another
 * element covers on purpose (an inert page under a dialog), where the press
 * lands on whatever lies there. `button` ('left', 'right', 'middle') and
 * `clickCount` (2 for a double click) are as for `mouse.click`.
 */
export async function click(locator, { at = centre, covered = false, button = 'left', clickCount = 1 } = {}) {
  const page = locator.page();
  const deadline = Date.now() + PATIENCE_MS;
  await locator.scrollIntoViewIfNeeded();
  let point = at(await settledBox(locator));
  for (;;) {
    await page.mouse.move(...point);
    const now = at(await settledBox(locator));
    const still = now[0] === point[0] && now[1] === point[1];
    const why = still && !covered ? await locator.evaluate(refusal, now) : null;
    if (still && why === null) break;
    if (Date.now() > deadline) throw new Error(`no click on ${locator} at ${now}: ${why ?? 'it keeps moving'}`);
    if (why !== null) {
      // Until the page's own next change lets the press through; then its place is read again.
      const through = `([el, point]) => (${refusal})(el, point) === null`;
      const target = await locator.elementHandle();
      await page.waitForFunction(through, [target, now], { timeout: PATIENCE_MS }).catch(() => {});
    }
    point = now;
  }
  if (CLICK_PAUSE_MS > 0) await page.waitForTimeout(CLICK_PAUSE_MS);
  await page.mouse.click(...point, { button, clickCount, delay: CLICK_HOLD_MS });
}

/** A click at the point (x, y) of the page, wherever its elements lie; see `click`. */
export const clickAt = (page, [x, y], options = {}) =>
  click(page.locator('html'), { ...options, at: () => [x, y], covered: true });

/** Gives the page the viewport `size` and waits until the page has taken it and settled. */
export async function resize(page, size) {
  await page.setViewportSize(size);
  await page.waitForFunction(({ width, height }) => innerWidth === width && innerHeight === height, size);
  await settled(page);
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
