// Pictures of the Settings, Publish and Profiles pages in Chromium, with a
// stand-in for the shell's bridge. Run after `npm run build`; screenshots go
// to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  bridgeCalls,
  click,
  computedColours,
  onboarded,
  screenshot,
  settled,
  settledBox,
  SUITE_TIMEOUT_MS,
  useChromium,
} from './support.mjs';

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

describe('settings, publish and profiles pages in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();
  const openPage = (pageKey) =>
    chromium.open({ answers: ANSWERS, storage: onboarded(pageKey), fileDialog: 'C:\\Users\\player\\mods\\skyfall-1.2.0.jar' });

  it('draws Settings with its tiles, presets and cards, and opens the installer page', async () => {
    const { page, errors } = await openPage('settings');
    await page.getByText('2/6 installed').waitFor();
    const tiles = page.locator('[data-testid^="perf-tile-"]');
    assert.equal(await tiles.count(), 6);
    // Two columns: the first two tiles share a row.
    const [a, b, c] = await Promise.all([0, 1, 2].map((i) => settledBox(tiles.nth(i))));
    assert.equal(a.y, b.y);
    assert.ok(c.y > a.y);
    assert.equal(await page.getByRole('button', { name: 'Balanced' }).getAttribute('aria-pressed'), 'true');
    assert.equal((await settledBox(page.locator('main > div').first())).width, 672);

    await settled(page);
    await screenshot(page, 'settings.png');

    await click(page.getByRole('button', { name: 'Download Fabric installer' }));
    const opened = (await bridgeCalls(page)).filter((c) => c.cmd === 'openUrl');
    assert.deepEqual(opened.map((c) => c.args), [['https://fabricmc.net/use/']]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('shows the amber Fabric card border and the rounder tile placeholders, the theme keeping the rest', async () => {
    const { page, errors } = await chromium.open({ answers: ANSWERS, pending: ['check_perf_mods'], storage: onboarded('settings') });
    await page.getByTestId('perf-skeleton').first().waitFor();
    const [amber] = await computedColours(page, ['color-mix(in oklab, var(--color-amber-500) 20%, transparent)']);
    const fabric = page.getByRole('region', { name: 'Fabric loader' });
    const look = (el) => {
      const s = getComputedStyle(el);
      return { border: [s.borderTopWidth, s.borderTopColor], radius: s.borderTopLeftRadius, background: s.backgroundColor };
    };
    assert.deepEqual(await fabric.evaluate(look), { border: ['1px', amber], radius: '16px', background: 'rgb(17, 17, 19)' });
    const placeholders = await page.getByTestId('perf-skeleton').evaluateAll((els) =>
      els.map((el) => [getComputedStyle(el).borderTopLeftRadius, getComputedStyle(el).animationName]),
    );
    assert.deepEqual(placeholders, Array(6).fill(['12px', 'shimmer']));
    // The other cards keep the surface's hairline; a hovered card takes the surface's hover background.
    const jvm = page.getByRole('region', { name: 'JVM Arguments' });
    assert.equal(await jvm.evaluate((el) => getComputedStyle(el).borderTopColor), 'rgba(255, 255, 255, 0.05)');
    await fabric.hover();
    await settled(page);
    assert.equal(await fabric.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(26, 26, 31)');
    await screenshot(page, 'settings-loading.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws the filled Publish form with its chosen file', async () => {
    const { page, errors } = await openPage('publish');
    await page.getByLabel('Mod name').fill('Skyfall');
    await page.getByLabel('Description').fill('Floating islands with their own weather.');
    await click(page.getByRole('button', { name: 'Config Pack' }));
    const submit = page.getByRole('button', { name: 'Submit for review' });
    assert.equal(await submit.isDisabled(), true);
    await page.getByLabel('Author').fill('Ada');
    await click(page.getByRole('button', { name: 'Select a .jar file' }));
    await page.getByText('C:\\Users\\player\\mods\\skyfall-1.2.0.jar').waitFor();
    assert.equal(await submit.isEnabled(), true);
    assert.equal((await settledBox(page.locator('main > div').first())).width, 576);
    await page.locator('main').evaluate((main) => main.scrollTo(0, 0));
    await settled(page);
    await screenshot(page, 'publish.png');

    await click(submit);
    await page.getByText('Your mod has been submitted for review!').waitFor();
    const sent = (await bridgeCalls(page)).filter((c) => c.cmd === 'publish_mod');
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
    const boxes = await Promise.all([0, 1, 2].map((i) => settledBox(cards.nth(i))));
    assert.ok(boxes[0].y === boxes[1].y && boxes[1].y === boxes[2].y, 'three cards on one row at 1100 px');
    const active = page.getByRole('article', { name: 'Performance' });
    assert.equal(await active.getByRole('button', { name: 'Active' }).count(), 1);
    const look = await active.evaluate((el) => {
      const s = getComputedStyle(el);
      return { outline: s.outlineWidth, shadow: s.boxShadow };
    });
    assert.equal(look.outline, '1px');
    assert.match(look.shadow, /0px 4px 20px/);
    await settled(page);
    await screenshot(page, 'profiles.png');

    await click(page.getByRole('button', { name: 'New profile' }));
    const dialog = page.getByRole('dialog', { name: 'Create new profile' });
    await click(dialog.getByRole('checkbox', { name: 'iris-1.8.8.jar' }));
    await dialog.getByText('Included mods (1)').waitFor();
    await settled(page);
    await screenshot(page, 'profiles-create-dialog.png');

    // The backdrop lies over the whole window, the sidebar and the title bar included.
    const covering = await page.evaluate(() =>
      [[34, 300], [34, 600], [300, 18], [1000, 650]].map(([x, y]) => document.elementFromPoint(x, y)?.dataset.testid ?? null),
    );
    assert.deepEqual(covering, ['dialog-backdrop', 'dialog-backdrop', 'dialog-backdrop', 'dialog-backdrop']);
    // A click where the sidebar's Browse entry lies closes the dialog and stays on Profiles.
    await click(page.getByTestId('sidebar').getByRole('button', { name: 'Browse' }), { covered: true });
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.getByRole('heading', { name: 'Profiles' }).count(), 1);
    assert.equal(await page.evaluate(() => localStorage.getItem('app:currentPage')), 'profiles');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
