// The front end in Chromium as a new user meets it: the keyboard under the
// onboarding, native controls in the dark theme, notices that stay, the
// web view's menu, broken pictures, and what fits at the minimum window.
// Run after `npm run build`; screenshots go to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { MARKETPLACE } from './marketplace.mjs';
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

const MINIMUM = { width: 900, height: 600 };
const LARGE = { width: 1920, height: 1080 };

const mods = Array.from({ length: 12 }, (_, i) => ({
  filename: `example-mod-${i + 1}-fabric-1.21.4.jar`,
  size: 100_000 + i,
  last_modified: 1_700_000_000,
  enabled: true,
}));

const ANSWERS = {
  detect_minecraft_dir: '/home/player/.minecraft',
  detect_fabric_dir: true,
  list_installed_mods: mods,
  get_mc_profile: null,
  check_preset_health: { preset_installed: true, fabric_api_installed: true, needs_repair: false },
  get_marketplace_mods: MARKETPLACE,
  search_modrinth: [],
};

// Relative luminance of a computed rgb()/rgba() colour, 0 (black) to 1 (white).
function luminance(css) {
  const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map(Number).map((c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// Background, text colour and appearance of every element matching `css`.
const looks = (page, css) =>
  page.locator(css).evaluateAll((els) =>
    els.map((el) => {
      const s = getComputedStyle(el);
      return { background: s.backgroundColor, color: s.color, appearance: s.appearance };
    }),
  );

// How wide a field's placeholder is drawn, against the room the field gives it, once the page has settled.
const placeholderFit = async (field) => {
  await settled(field);
  return field.evaluate((input) => {
    const s = getComputedStyle(input);
    const probe = document.createElement('span');
    probe.textContent = input.placeholder;
    probe.style.cssText = `position:fixed;white-space:pre;font:${s.font};letter-spacing:${s.letterSpacing}`;
    document.body.append(probe);
    const text = probe.getBoundingClientRect().width;
    probe.remove();
    return { text, room: input.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight) };
  });
};

describe('controls and fit in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();

  it('keeps the keyboard and the pointer inside the onboarding', async () => {
    const { page, errors } = await chromium.open({ answers: ANSWERS, viewport: MINIMUM });
    const onboarding = page.getByTestId('onboarding');
    await onboarding.getByRole('heading', { name: 'Welcome to Kestrovane' }).waitFor();
    const focusInside = () =>
      page.evaluate(() => [
        !!document.activeElement?.closest('[data-testid="onboarding"]'),
        document.activeElement?.textContent,
      ]);
    await page.waitForFunction(() => !!document.activeElement?.closest('[data-testid="onboarding"]'));
    const seen = [await focusInside()];
    for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.keyboard.press(key);
      seen.push(await focusInside());
    }
    assert.deepEqual(seen, Array(7).fill([true, 'Next']));

    // Enter goes to the slide's button; a click on the sidebar behind reaches nothing.
    await page.keyboard.press('Enter');
    await onboarding.getByRole('heading', { name: 'Browse & Discover' }).waitFor();
    // Inert, so out of the accessibility tree: found by its attribute.
    await click(page.locator('[data-testid="sidebar"] button[aria-label="My Mods"]'), { covered: true });
    assert.equal(await page.evaluate(() => localStorage.getItem('app:currentPage')), 'dashboard');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('draws the selects and check boxes dark with light text, at both sizes', async () => {
    for (const viewport of [MINIMUM, LARGE]) {
      const { page, errors } = await chromium.open({ answers: ANSWERS, storage: onboarded('browse'), viewport });
      await page.getByRole('heading', { name: 'Browse mods' }).waitFor();
      await settled(page);
      const [lime, border] = await computedColours(page, ['var(--color-lime)', 'var(--color-border)']);
      const selects = await looks(page, 'select');
      const options = await looks(page, 'option');
      assert.equal(selects.length, 3);
      assert.ok(options.length > 20);
      for (const look of [...selects, ...options]) {
        assert.ok(luminance(look.background) < 0.02, `dark background: ${JSON.stringify(look)}`);
        assert.ok(luminance(look.color) > 0.7, `light text: ${JSON.stringify(look)}`);
      }
      assert.deepEqual(new Set(selects.map((l) => l.appearance)), new Set(['none']));
      assert.equal(await page.locator('select').first().evaluate((el) => getComputedStyle(el).borderTopColor), border);
      await screenshot(page, `browse-selects-${viewport.width}.png`);

      await click(page.getByTestId('sidebar').getByRole('button', { name: 'Profiles' }));
      await click(page.getByRole('button', { name: 'New profile' }));
      const dialog = page.getByRole('dialog', { name: 'Create new profile' });
      await click(dialog.getByText(mods[0].filename));
      await settled(page);
      const boxes = await looks(page, 'input[type="checkbox"]');
      assert.equal(boxes.length, mods.length);
      assert.deepEqual(new Set(boxes.map((l) => l.appearance)), new Set(['none']));
      assert.equal(boxes[0].background, lime, 'the checked box');
      for (const look of boxes.slice(1)) assert.ok(luminance(look.background) < 0.02, JSON.stringify(look));
      const label = await dialog.getByText(mods[1].filename).evaluate((el) => getComputedStyle(el).color);
      assert.ok(luminance(label) > 0.3, label);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  it('keeps the marketplace notice while the searches come and go', async () => {
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      failures: { get_marketplace_mods: 'Marketplace error: 503 Service Unavailable' },
      storage: onboarded('browse'),
      prepare: (p) => p.clock.install(),
    });
    const notice = page.getByRole('alert').filter({ hasText: 'Marketplace error: 503 Service Unavailable' });
    await notice.waitFor();
    await page.getByPlaceholder('Search marketplace & Modrinth...').fill('lithium');
    await page.clock.runFor(3000);
    const searches = (await bridgeCalls(page)).filter((c) => c.cmd === 'search_modrinth').map((c) => c.args.query);
    assert.deepEqual(searches, ['sodium', 'sodium', 'lithium']);
    assert.ok(await notice.isVisible(), 'the notice 3 s later');
    await screenshot(page, 'browse-marketplace-notice.png');
    await click(notice.getByRole('button', { name: 'Dismiss' }));
    await notice.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('fits the Profiles dialog in the minimum window, its fields scrolling', async () => {
    const { page, errors } = await chromium.open({ answers: ANSWERS, storage: onboarded('profiles'), viewport: MINIMUM });
    await click(page.getByRole('button', { name: 'New profile' }));
    const dialog = page.getByRole('dialog', { name: 'Create new profile' });
    await dialog.waitFor();
    const header = await settledBox(dialog.getByRole('heading', { name: 'Create new profile' }));
    const close = await settledBox(dialog.getByRole('button', { name: 'Close' }));
    const create = await settledBox(dialog.getByRole('button', { name: 'Create profile' }));
    for (const [what, box] of [['header', header], ['close', close], ['create', create]]) {
      assert.ok(box.y >= 0 && box.y + box.height <= MINIMUM.height, `${what}: ${JSON.stringify(box)}`);
    }
    const body = page.getByTestId('dialog-body');
    assert.ok(await body.evaluate((el) => el.scrollHeight > el.clientHeight), 'the fields scroll');
    await screenshot(page, 'profiles-dialog-900x600.png');

    // Both ends stay usable: a name typed, the button pressed, the profile made.
    await body.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await dialog.getByPlaceholder('e.g. Survival Pack').fill('Skyblock');
    await click(dialog.getByRole('button', { name: 'Create profile' }));
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('article', { name: 'Skyblock' }).waitFor();
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('cancels the web view menu on the page but not in a text field', async () => {
    const { page } = await chromium.open({ answers: ANSWERS, storage: onboarded() });
    await page.evaluate(() => {
      window.__menus = [];
      // Read once the event has run past every listener of the page.
      window.addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented));
    });
    await click(page.getByRole('heading', { name: 'Dashboard' }), { button: 'right' });
    await click(page.getByTestId('bottom-bar'), { button: 'right' });
    await click(page.getByTestId('sidebar').getByRole('button', { name: 'Browse' }));
    await click(page.getByPlaceholder('Search marketplace & Modrinth...'), { button: 'right' });
    await click(page.getByRole('combobox', { name: 'Sort' }), { button: 'right' });
    assert.deepEqual(await page.evaluate(() => window.__menus), [true, true, false, true]);
    await page.close();
  });

  it('shows the box icon for a picture that does not load', async () => {
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      storage: onboarded('browse'),
      prepare: (p) => p.route('https://market.example/**', (route) => route.fulfill({ status: 404, body: '' })),
    });
    const card = page.getByTestId('catalogue-card').filter({ hasText: 'Cozy Lanterns' });
    await card.locator('.lucide-box').waitFor();
    assert.equal(await card.locator('img').count(), 0);
    await screenshot(page, 'browse-broken-picture.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('keeps the bottom bar on one line with a long launch error at 900 px', async () => {
    const long = 'Failed to read fabric version JSON: No such file or directory (os error 2)';
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      failures: { launch_minecraft: long },
      storage: onboarded(),
      viewport: MINIMUM,
    });
    const bar = page.getByTestId('bottom-bar');
    await bar.getByText('12 mods').waitFor();
    const before = await settledBox(bar);
    const countHeight = (await settledBox(bar.getByText('12 mods'))).height;
    await click(bar.getByRole('button', { name: 'Launch' }));
    const error = bar.getByText(`Launch failed: ${long}`);
    await error.waitFor();
    assert.deepEqual(await settledBox(bar), before);
    assert.equal((await settledBox(bar.getByText('12 mods'))).height, countHeight);
    const cut = await error.evaluate((el) => [el.scrollWidth > el.clientWidth, el.title, getComputedStyle(el).textOverflow]);
    assert.deepEqual(cut, [true, `Launch failed: ${long}`, 'ellipsis']);
    const launch = await settledBox(bar.getByRole('button', { name: 'Launch' }));
    assert.ok(launch.x + launch.width <= MINIMUM.width, JSON.stringify(launch));
    await screenshot(page, 'bottom-bar-long-error.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('fits the Browse placeholder in its field at every width, the sidebar folded or not', async () => {
    for (const viewport of [MINIMUM, { width: 1100, height: 700 }, LARGE]) {
      const { page } = await chromium.open({ answers: ANSWERS, storage: onboarded('browse'), viewport });
      const field = page.getByPlaceholder('Search marketplace & Modrinth...');
      await field.waitFor();
      const folded = await placeholderFit(field);
      await page.getByTestId('sidebar').hover();
      await page.waitForFunction(() => document.querySelector('[data-testid="sidebar"]').getBoundingClientRect().width === 220);
      const expanded = await placeholderFit(field);
      for (const fit of [folded, expanded]) assert.ok(fit.text <= fit.room, `${viewport.width}: ${JSON.stringify(fit)}`);
      await page.close();
    }
  });
});
