// The keyboard in the dialogs and the palette, the web view's menu on the
// Create page, and answers that show where the player is looking, in
// Chromium at the minimum window. Run after `npm run build`; screenshots go
// to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { MARKETPLACE } from './marketplace.mjs';
import { searchResults, versions } from './modrinth.mjs';
import { click, onboarded, screenshot, settled, SUITE_TIMEOUT_MS, useChromium } from './support.mjs';

const MINIMUM = { width: 900, height: 600 };

const ANSWERS = {
  detect_minecraft_dir: '/home/player/.minecraft',
  detect_fabric_dir: true,
  list_installed_mods: ['sodium-fabric-0.6.0.jar', 'lithium-fabric-0.14.3.jar', 'iris-fabric-1.8.1.jar'].map(
    (filename) => ({ filename, size: 100_000, last_modified: 1_700_000_000, enabled: true }),
  ),
  get_mc_profile: null,
  check_preset_health: { preset_installed: true, fabric_api_installed: true, needs_repair: false },
  get_marketplace_mods: MARKETPLACE,
  search_modrinth: searchResults,
  get_modrinth_versions: versions,
};

// Where the keyboard focus is: inside the element that `selector` finds or
// not, and the focused control's name as a person reads it.
const focusAt = (page, selector) =>
  page.evaluate((sel) => {
    const el = document.activeElement;
    const name = el?.getAttribute('aria-label') || el?.getAttribute('placeholder') || el?.innerText.split('\n')[0];
    return { inside: !!el?.closest(sel), name };
  }, selector);

// Whether the frame (title bar, sidebar, page, bottom bar) lies under an inert element.
const frameInert = (page) => page.getByTestId('frame').evaluate((el) => !!el.closest('[inert]'));

const sodiumSelector = `[role="dialog"][aria-label="${searchResults[1].name}"]`;

const OVERLAYS = [
  {
    what: 'the Profiles create dialog',
    pageKey: 'profiles',
    selector: '[role="dialog"][aria-labelledby="create-profile-title"]',
    async open(page) {
      const opener = page.getByRole('button', { name: 'New profile' });
      await click(opener);
      return opener;
    },
    first: 'Close',
    last: /^Create profile$/,
    close: (page) =>
      click(page.getByRole('dialog', { name: 'Create new profile' }).getByRole('button', { name: 'Close' })),
  },
  {
    what: 'the Modrinth versions dialog',
    pageKey: 'browse',
    selector: sodiumSelector,
    async open(page) {
      const opener = page.getByRole('button', { name: `Choose a version of ${searchResults[1].name}` });
      await click(opener);
      // Loaded, a file chosen: the install button is the last control.
      await page.locator(sodiumSelector).getByRole('button', { name: /^Install / }).waitFor();
      return opener;
    },
    first: 'Close',
    last: /^Install /,
    close: (page) => click(page.locator(sodiumSelector).getByRole('button', { name: 'Close' })),
  },
  {
    what: 'the command palette',
    pageKey: 'dashboard',
    selector: '[role="dialog"][aria-label="Command palette"]',
    async open(page) {
      const opener = page.getByTestId('sidebar').getByRole('button', { name: 'Browse' });
      await opener.focus();
      await page.keyboard.press('Control+k');
      return opener;
    },
    first: 'Search commands...',
    last: /^Settings$/,
    close: (page) => page.keyboard.press('Escape'),
  },
];

describe('keyboard and notices in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();

  for (const overlay of OVERLAYS) {
    it(`keeps Tab and Shift+Tab inside ${overlay.what} and gives the focus back on closing`, async () => {
      const { page, errors } = await chromium.open({ answers: ANSWERS, storage: onboarded(overlay.pageKey), viewport: MINIMUM });
      const opener = await overlay.open(page);
      await page.waitForFunction((sel) => !!document.activeElement?.closest(sel), overlay.selector);
      const at = () => focusAt(page, overlay.selector);

      assert.deepEqual(await at(), { inside: true, name: overlay.first });
      // From the first control back to the last, and on from the last to the first.
      await page.keyboard.press('Shift+Tab');
      const last = await at();
      assert.ok(last.inside && last.name.match(overlay.last), JSON.stringify(last));
      await page.keyboard.press('Tab');
      assert.deepEqual(await at(), { inside: true, name: overlay.first });
      // All the way round and further, never behind it.
      const outside = [];
      for (let i = 0; i < 25; i++) {
        await page.keyboard.press(i % 5 === 4 ? 'Shift+Tab' : 'Tab');
        const now = await at();
        if (!now.inside) outside.push(now.name);
      }
      assert.deepEqual(outside, []);
      assert.equal(await frameInert(page), true);

      await overlay.close(page);
      await page.locator(overlay.selector).waitFor({ state: 'detached' });
      await page.waitForFunction((el) => el === document.activeElement, await opener.elementHandle());
      assert.equal(await frameInert(page), false);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  it('lets the palette take the keyboard over the versions dialog and hand it back', async () => {
    const { page, errors } = await chromium.open({ answers: ANSWERS, storage: onboarded('browse'), viewport: MINIMUM });
    const [, versionsDialog, palette] = OVERLAYS;
    await versionsDialog.open(page);
    const dialogClose = page.locator(sodiumSelector).getByRole('button', { name: 'Close' });
    await page.waitForFunction((el) => el === document.activeElement, await dialogClose.elementHandle());

    await page.keyboard.press('Control+k');
    await page.waitForFunction((sel) => !!document.activeElement?.closest(sel), palette.selector);
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      assert.equal((await focusAt(page, palette.selector)).inside, true, `Tab ${i + 1}`);
    }
    assert.equal(await page.locator(sodiumSelector).evaluate((el) => !!el.closest('[inert]')), true);
    await screenshot(page, 'palette-over-versions-dialog.png');

    await page.keyboard.press('Escape');
    await page.locator(palette.selector).waitFor({ state: 'detached' });
    // The dialog is still open and holds the keyboard again, from where it had it.
    await page.waitForFunction((el) => el === document.activeElement, await dialogClose.elementHandle());
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press('Shift+Tab');
      assert.equal((await focusAt(page, sodiumSelector)).inside, true, `Shift+Tab ${i + 1}`);
    }
    assert.equal(await frameInert(page), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('never shows the web view menu on the Create page, editor and rename field included, and keeps it in a Browse field', async () => {
    const { page, errors } = await chromium.open({ answers: ANSWERS, storage: onboarded('mod-creator'), viewport: MINIMUM });
    await page.evaluate(() => {
      window.__menus = [];
      // Caught on the way down, read once the event has run its course.
      window.addEventListener('contextmenu', (e) => setTimeout(() => window.__menus.push(e.defaultPrevented)), true);
    });
    const menus = async (count) => {
      await page.waitForFunction((n) => window.__menus.length === n, count);
      return page.evaluate(() => window.__menus);
    };
    await click(page.locator('.cm-content'), { button: 'right' });
    await click(page.getByTestId('file-tabs').getByTitle('New file'));
    const rename = page.getByRole('textbox', { name: 'New name' });
    await click(rename, { button: 'right' });
    assert.deepEqual(await menus(2), [true, true]);

    await click(page.getByTestId('sidebar').getByRole('button', { name: 'Browse' }));
    await click(page.getByPlaceholder('Search marketplace & Modrinth...'), { button: 'right' });
    assert.deepEqual(await menus(3), [true, true, false]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // Whether the element lies wholly inside the page area's visible box, which is inside the window.
  const withinPageArea = (el) => {
    const box = el.getBoundingClientRect();
    const area = document.querySelector('[data-testid="page-area"]').getBoundingClientRect();
    return box.top >= area.top - 0.5 && box.bottom <= area.bottom + 0.5 && area.bottom <= window.innerHeight;
  };
  const waitInSight = async (page, notice) => {
    await notice.waitFor();
    await page.waitForFunction(withinPageArea, await notice.elementHandle());
    await settled(notice);
    assert.equal(await notice.evaluate(withinPageArea), true);
  };
  // The page's heading scrolled out of view above: where the notices appear is out of sight too.
  const headingGone = async (page) => {
    const heading = page.getByRole('heading', { level: 1 });
    await settled(heading);
    return heading.evaluate((h) => {
      const area = document.querySelector('[data-testid="page-area"]').getBoundingClientRect();
      return h.getBoundingClientRect().bottom < area.top;
    });
  };

  it('brings a failed Publish into view from the bottom of the form', async () => {
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      failures: { publish_mod: 'Marketplace error: 503 Service Unavailable' },
      storage: onboarded('publish'),
      viewport: MINIMUM,
      fileDialog: '/home/player/mods/skyfall-1.2.0.jar',
    });
    await page.getByLabel('Mod name').fill('Skyfall');
    await page.getByLabel('Description').fill('Floating islands with their own weather.');
    await page.getByLabel('Author').fill('Ada');
    await click(page.getByRole('button', { name: 'Select a .jar file' }));
    await page.getByText('/home/player/mods/skyfall-1.2.0.jar').waitFor();
    await page.getByTestId('page-area').evaluate((area) => area.scrollTo(0, area.scrollHeight));
    assert.equal(await headingGone(page), true, 'the form is taller than the window');

    await click(page.getByRole('button', { name: 'Submit for review' }));
    await waitInSight(page, page.getByRole('alert').filter({ hasText: 'Publishing failed. Check your connection and try again.' }));
    await screenshot(page, 'publish-failed-900x600.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('brings a failed marketplace install into view from a card below the fold', async () => {
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      failures: { download_marketplace_mod: 'Marketplace error: 503 Service Unavailable' },
      storage: onboarded('browse'),
      viewport: MINIMUM,
    });
    const install = page.getByRole('button', { name: 'Install Ore Whisper' });
    await install.scrollIntoViewIfNeeded();
    assert.equal(await headingGone(page), true, 'the card lies below the fold');
    await click(install);
    await waitInSight(page, page.getByRole('alert').filter({ hasText: 'Failed to download Ore Whisper. Check your connection.' }));
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('leaves the page where it is when the notice is already in sight', async () => {
    const { page } = await chromium.open({
      answers: ANSWERS,
      failures: { download_marketplace_mod: 'Marketplace error: 503 Service Unavailable' },
      storage: onboarded('browse'),
      viewport: MINIMUM,
    });
    const area = page.getByTestId('page-area');
    const install = page.getByRole('button', { name: 'Install Cozy Lanterns' });
    await install.waitFor();
    // A little way down, the banner's place still in view.
    await area.evaluate((el) => el.scrollTo(0, 40));
    const before = await area.evaluate((el) => el.scrollTop);
    assert.equal(before, 40);
    // Pressed where it is: a pointer click would scroll the button into view first.
    await install.evaluate((button) => button.click());
    const banner = page.getByRole('alert').filter({ hasText: 'Failed to download Cozy Lanterns. Check your connection.' });
    await waitInSight(page, banner);
    assert.equal(await area.evaluate((el) => el.scrollTop), before);
    await page.close();
  });
});
