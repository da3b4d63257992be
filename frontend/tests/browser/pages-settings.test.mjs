// Pictures of the Settings, Publish and Profiles pages in Chromium, with a
// stand-in for the shell's bridge. Run after `npm run build`; screenshots go
// to build/screenshots/.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const dist = join(here, '..', '..', 'dist');
const shots = join(here, '..', '..', '..', 'build', 'screenshots');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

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

// Installed before any page script: answers commands from `answers` and records every call.
function fakeBridge(answers) {
  window.__calls = [];
  const shell = (name, answer) => (...args) => {
    window.__calls.push({ cmd: name, args });
    return Promise.resolve(answer);
  };
  window.__KESTROVANE__ = {
    key: 'browser-test',
    invoke(cmd, args) {
      window.__calls.push({ cmd, args });
      return cmd in answers ? Promise.resolve(answers[cmd]) : Promise.reject(`Command ${cmd} not found`);
    },
    shell: {
      minimize: shell('minimize'),
      toggleMaximize: shell('toggleMaximize'),
      close: shell('close'),
      startDragging: shell('startDragging'),
      openFileDialog: shell('openFileDialog', 'C:\\Users\\player\\mods\\skyfall-1.2.0.jar'),
      openUrl: shell('openUrl'),
    },
  };
}

const status = (slug, name, installed) => ({ slug, name, installed, version: null });
const mod = (filename) => ({ filename, size: 1, last_modified: 0, enabled: true });

const ANSWERS = {
  detect_minecraft_dir: 'C:\\Users\\player\\AppData\\Roaming\\.minecraft',
  detect_fabric_dir: true,
  list_installed_mods: [mod('sodium-fabric-0.6.13.jar'), mod('lithium-fabric-0.15.0.jar'), mod('iris-1.8.8.jar')],
  check_perf_mods: [
    status('sodium', 'Sodium', true),
    status('lithium', 'Lithium', true),
    status('starlight', 'Starlight', false),
    status('ferritecore', 'FerriteCore', false),
    status('modernfix', 'ModernFix', false),
    status('entityculling', 'EntityCulling', false),
  ],
  publish_mod: 'Mod submitted',
};

describe('settings, publish and profiles pages in Chromium', { timeout: 90_000 }, () => {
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
      timeout: 30_000,
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
    });
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  async function openPage(pageKey, storage = {}) {
    const page = await browser.newPage({ viewport: { width: 1100, height: 700 } });
    page.setDefaultTimeout(10_000);
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.addInitScript(fakeBridge, ANSWERS);
    await page.addInitScript((items) => {
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
    }, { 'kv:onboarding.complete': 'true', 'app:currentPage': pageKey, ...storage });
    await page.goto(base + '/');
    return { page, errors };
  }

  const calls = (page) => page.evaluate(() => window.__calls);

  it('draws Settings with its tiles, presets and cards, and opens the installer page', async () => {
    const { page, errors } = await openPage('settings');
    await page.getByText('2/6 installed').waitFor();
    const tiles = page.locator('[data-testid^="perf-tile-"]');
    assert.equal(await tiles.count(), 6);
    // Two columns: the first two tiles share a row.
    const [a, b, c] = await Promise.all([0, 1, 2].map((i) => tiles.nth(i).boundingBox()));
    assert.equal(a.y, b.y);
    assert.ok(c.y > a.y);
    assert.equal(await page.getByRole('button', { name: 'Balanced' }).getAttribute('aria-pressed'), 'true');
    assert.equal((await page.locator('main > div').first().boundingBox()).width, 672);

    await page.waitForTimeout(400); // the page fades in
    await page.screenshot({ path: join(shots, 'settings.png') });

    await page.getByRole('button', { name: 'Download Fabric installer' }).click();
    const opened = (await calls(page)).filter((c) => c.cmd === 'openUrl');
    assert.deepEqual(opened.map((c) => c.args), [['https://fabricmc.net/use/']]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws the filled Publish form with its chosen file', async () => {
    const { page, errors } = await openPage('publish');
    await page.getByLabel('Mod name').fill('Skyfall');
    await page.getByLabel('Description').fill('Floating islands with their own weather.');
    await page.getByRole('button', { name: 'Config Pack' }).click();
    const submit = page.getByRole('button', { name: 'Submit for review' });
    assert.equal(await submit.isDisabled(), true);
    await page.getByLabel('Author').fill('Ada');
    await page.getByRole('button', { name: 'Select a .jar file' }).click();
    await page.getByText('C:\\Users\\player\\mods\\skyfall-1.2.0.jar').waitFor();
    assert.equal(await submit.isEnabled(), true);
    assert.equal((await page.locator('main > div').first().boundingBox()).width, 576);
    await page.locator('main').evaluate((main) => main.scrollTo(0, 0));
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(shots, 'publish.png') });

    await submit.click();
    await page.getByText('Your mod has been submitted for review!').waitFor();
    const sent = (await calls(page)).filter((c) => c.cmd === 'publish_mod');
    assert.deepEqual(sent.map((c) => c.args), [
      {
        filePath: 'C:\\Users\\player\\mods\\skyfall-1.2.0.jar',
        name: 'Skyfall',
        description: 'Floating islands with their own weather.',
        modType: 'config',
        author: 'Ada',
      },
    ]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws the profile cards in three columns with the active one marked', async () => {
    const { page, errors } = await openPage('profiles');
    const cards = page.locator('article');
    await cards.first().waitFor();
    assert.deepEqual(await cards.evaluateAll((els) => els.map((e) => e.getAttribute('aria-label'))), [
      'Default',
      'Performance',
      'PvP',
    ]);
    const boxes = await Promise.all([0, 1, 2].map((i) => cards.nth(i).boundingBox()));
    assert.ok(boxes[0].y === boxes[1].y && boxes[1].y === boxes[2].y, 'three cards on one row at 1100 px');
    const active = page.getByRole('article', { name: 'Performance' });
    assert.equal(await active.getByRole('button', { name: 'Active' }).count(), 1);
    const look = await active.evaluate((el) => {
      const s = getComputedStyle(el);
      return { outline: s.outlineWidth, shadow: s.boxShadow };
    });
    assert.equal(look.outline, '1px');
    assert.match(look.shadow, /0px 4px 20px/);
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(shots, 'profiles.png') });

    await page.getByRole('button', { name: 'New profile' }).click();
    const dialog = page.getByRole('dialog', { name: 'Create new profile' });
    await dialog.getByRole('checkbox', { name: 'iris-1.8.8.jar' }).check();
    await dialog.getByText('Included mods (1)').waitFor();
    assert.deepEqual(errors, []);
    await page.close();
  });
});
