// Pictures of Home, My Mods and Browse in Chromium at the window's size, with
// a stand-in bridge answering recorded Modrinth data. Run after `npm run
// build`; screenshots go to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { MARKETPLACE } from './marketplace.mjs';
import { searchResults, versions } from './modrinth.mjs';
import {
  bridgeCalls,
  click,
  clickAt,
  dist,
  onboarded,
  resize,
  screenshot,
  settled,
  settledBox,
  SUITE_TIMEOUT_MS,
  useChromium,
} from './support.mjs';

const nowSeconds = Math.floor(Date.now() / 1000);
const HOUR = 3600;
const DAY = 24 * HOUR;
const INSTALLED = [
  ['fabric-api-0.110.0+1.21.4.jar', 2_284_102, 3 * DAY, true],
  ['sodium-fabric-0.6.0+mc1.21.4.jar', 1_002_311, 2 * HOUR, true],
  ['lithium-fabric-mc1.21.4-0.14.3.jar', 712_890, 36 * HOUR, true],
  ['iris-fabric-1.8.1+mc1.21.4.jar', 2_970_114, 5 * HOUR, true],
  ['modmenu-13.0.0.jar', 601_552, 13 * DAY, true],
  ['ferritecore-7.1.1-fabric.jar.disabled', 131_230, 40 * DAY, false],
  ['entityculling-fabric-1.7.3-mc1.21.4.jar', 302_881, 9 * HOUR, true],
].map(([filename, size, age, enabled]) => ({ filename, size, last_modified: nowSeconds - age, enabled }));

const ANSWERS = {
  detect_minecraft_dir: 'C:\\Users\\player\\AppData\\Roaming\\.minecraft',
  detect_fabric_dir: true,
  list_installed_mods: INSTALLED,
  get_mc_profile: { username: 'Steve_Builds', uuid: '069a79f444e94726a5befca90e38aaf5' },
  check_preset_health: { preset_installed: false, fabric_api_installed: true, needs_repair: false },
  get_marketplace_mods: MARKETPLACE,
  search_modrinth: searchResults,
  get_modrinth_versions: versions,
};

const [fabricApiHit, sodiumHit, irisHit] = searchResults;
const MOD_META = {
  'fabric-api-0.110.0+1.21.4.jar': { name: fabricApiHit.name, thumbnailUrl: fabricApiHit.icon_url },
  'sodium-fabric-0.6.0+mc1.21.4.jar': { name: sodiumHit.name, thumbnailUrl: sodiumHit.icon_url },
  'iris-fabric-1.8.1+mc1.21.4.jar': { name: irisHit.name, thumbnailUrl: irisHit.icon_url },
};

// Stand-in pictures, so no request leaves the machine: a coloured tile with
// the first letter of the name the picture belongs to.
const COLOURS = ['#3b82f6', '#a855f7', '#f59e0b', '#14b8a6', '#ef4444'];
const PICTURE_NAMES = new Map([
  ...searchResults.map((r) => [r.icon_url, r.name]),
  ...MARKETPLACE.map((m) => [m.thumbnail_url, m.name]),
]);
function pictureFor(url) {
  const name = PICTURE_NAMES.get(url) ?? '?';
  const colour = COLOURS[[...name].reduce((n, ch) => n + ch.charCodeAt(0), 0) % COLOURS.length];
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96"><rect width="96" height="96" fill="${colour}"/><text x="48" y="64" font-family="sans-serif" font-size="44" font-weight="700" text-anchor="middle" fill="#fff">${name[0]}</text></svg>`;
}
// Drawn as the preset picture is described, for builds that do not ship it yet.
const PRESET_STAND_IN =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024"><circle cx="512" cy="512" r="384" fill="#84CC16"/><text x="512" y="660" font-family="sans-serif" font-size="420" font-weight="900" text-anchor="middle" fill="#000" fill-opacity="0.9">K</text></svg>';

// The stand-ins answer for the catalogues' pictures and, where missing, the preset's.
async function standInPictures(page, base) {
  await page.route(/^https:\/\/(cdn\.modrinth\.com|market\.example)\//, (route) =>
    route.fulfill({ status: 200, contentType: 'image/svg+xml', body: pictureFor(route.request().url()) }),
  );
  if (!existsSync(join(dist, 'kestrovane-preset.png'))) {
    await page.route(`${base}/kestrovane-preset.png`, (route) =>
      route.fulfill({ status: 200, contentType: 'image/svg+xml', body: PRESET_STAND_IN }),
    );
  }
}

describe('Home, My Mods and Browse in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();
  const openPage = (pageKey, storage = {}) =>
    chromium.open({ answers: ANSWERS, storage: { ...onboarded(pageKey), ...storage }, prepare: standInPictures });

  const picturesLoaded = (page) =>
    page.waitForFunction(() => [...document.images].every((img) => img.complete && img.naturalWidth > 0));

  it('draws Home with the installation, the account and the newest files', async () => {
    const { page, errors } = await openPage('dashboard');
    await page.getByText('Steve_Builds').waitFor();
    await page.getByText('6 active · 86%').waitFor();
    const area = page.getByTestId('page-area');
    // The counters count up on animation frames, not in CSS: wait for the figures they end on.
    await page.waitForFunction(
      ({ el, figures }) => figures.every((figure) => figure.test(el.textContent)),
      { el: await area.elementHandle(), figures: [/7Installed mods/, /8MB/] },
    );
    await settled(page); // the staggered fade-ins
    assert.match(await area.textContent(), /7Installed mods/);
    assert.match(await area.textContent(), /8MB/);
    assert.deepEqual(
      (await page.getByRole('listitem').allTextContents()).map((t) => t.replace(/\d+:\d\d$/, '')),
      [
        'sodium-fabric-0.6.0+mc1.21.4.jar',
        'iris-fabric-1.8.1+mc1.21.4.jar',
        'entityculling-fabric-1.7.3-mc1.21.4.jar',
        'lithium-fabric-mc1.21.4-0.14.3.jar',
        'fabric-api-0.110.0+1.21.4.jar',
      ],
    );
    await screenshot(page, 'home.png');
    await page.getByTestId('page-area').evaluate((area) => area.scrollTo(0, area.scrollHeight));
    await screenshot(page, 'home-account.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('fits the Quick Actions labels in their buttons at every window size, the sidebar folded or not', async () => {
    const { page, errors } = await openPage('dashboard');
    await page.getByText('Quick Actions').waitFor();
    // What each button's icon and label need beside the room inside its border and padding.
    const measure = () =>
      page.getByText('Quick Actions').evaluate((label) =>
        [...label.closest('.card-surface').querySelectorAll('button')].map((button) => {
          const s = getComputedStyle(button);
          const box = button.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(button);
          const content = range.getBoundingClientRect();
          const left = box.left + parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft);
          const right = box.right - parseFloat(s.borderRightWidth) - parseFloat(s.paddingRight);
          return {
            name: button.textContent.trim(),
            fits: content.left >= left - 0.5 && content.right <= right + 0.5,
            needs: Math.round(content.width),
            room: Math.round(right - left),
          };
        }),
      );
    const misfits = [];
    for (const [width, height] of [[900, 600], [1000, 640], [1024, 700], [1100, 700], [1280, 800], [1600, 900]]) {
      await resize(page, { width, height });
      for (const sidebar of ['folded', 'expanded']) {
        await page.mouse.move(sidebar === 'expanded' ? 30 : width - 5, 300);
        await settled(page);
        for (const b of await measure()) if (!b.fits) misfits.push(`${width}x${height} ${sidebar}: ${b.name} needs ${b.needs} px in ${b.room}`);
      }
    }
    assert.deepEqual(misfits, []);
    await resize(page, { width: 1100, height: 700 });
    await page.mouse.move(30, 300);
    await settled(page);
    await screenshot(page, 'home-quick-actions-sidebar-expanded.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws My Mods with pictures, letter tiles, a switched-off mod and the preset card', async () => {
    const { page, errors } = await openPage('my-mods', { mod_meta: JSON.stringify(MOD_META) });
    await page.getByRole('heading', { name: 'My mods' }).waitFor();
    await page.getByText('7 installed · 6 active').waitFor();
    await page.getByRole('heading', { name: 'Kestrovane Engine' }).waitFor();
    await picturesLoaded(page);
    await settled(page);
    assert.equal(await page.getByTestId('mod-card').count(), 7);
    assert.equal(await page.getByTestId('letter-tile').count(), 4);
    // Three columns in a window narrower than 1280 px.
    const tops = await page.getByTestId('mod-card').evaluateAll((cards) => cards.slice(0, 4).map((c) => c.getBoundingClientRect().top));
    assert.equal(new Set(tops.slice(0, 3)).size, 1);
    assert.ok(tops[3] > tops[0]);
    // The delete button shows only over its card.
    const remove = page.getByRole('button', { name: 'Delete modmenu-13.0.0.jar' });
    assert.equal(await remove.evaluate((b) => getComputedStyle(b).opacity), '0');
    await screenshot(page, 'my-mods.png');
    await page.getByTestId('page-area').evaluate((area) => area.scrollTo(0, 420));
    await screenshot(page, 'my-mods-cards.png');
    await page.getByTestId('mod-card').filter({ hasText: 'modmenu' }).hover();
    await settled(page);
    assert.equal(await remove.evaluate((b) => getComputedStyle(b).opacity), '1');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws Browse with both catalogues and the versions dialog over the whole window', async () => {
    const { page, errors } = await openPage('browse');
    await page.getByRole('heading', { name: 'Browse mods' }).waitFor();
    await page.getByText('Iris Shaders').waitFor();
    await picturesLoaded(page);
    const calls = (await bridgeCalls(page)).filter((c) => c.cmd === 'search_modrinth').map((c) => c.args);
    assert.deepEqual(calls, [
      { query: 'sodium', gameVersion: null, loader: null },
      { query: 'sodium', gameVersion: null, loader: null },
    ]);
    assert.deepEqual(await page.getByTestId('catalogue-card').locator('div.truncate.font-bold').allTextContents(), [
      'Cozy Lanterns', 'Quiet Nights', 'Ore Whisper', 'Fabric API', 'Sodium', 'Iris Shaders',
    ]);
    await settled(page);
    await screenshot(page, 'browse.png');
    await page.getByTestId('page-area').evaluate((area) => area.scrollTo(0, 420));
    await screenshot(page, 'browse-cards.png');

    await click(page.getByRole('button', { name: 'Choose a version of Sodium' }));
    const dialog = page.getByRole('dialog', { name: 'Sodium' });
    await dialog.getByText('MOTD.gg 1.0.0 · 1.20.1 · spigot').waitFor();
    await page.getByRole('button', { name: 'Install motdgg-1.0.0.jar' }).waitFor();
    assert.deepEqual(await settledBox(page.getByTestId('versions-overlay')), { x: 0, y: 0, width: 1100, height: 700 });
    await screenshot(page, 'browse-versions.png');
    await clickAt(page, [20, 350]); // the dimmed area over the sidebar
    await dialog.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
    await page.close();
  });
});
