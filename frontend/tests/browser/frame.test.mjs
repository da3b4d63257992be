// Pictures of the built front end in Chromium, with a stand-in for the
// shell's bridge. Run after `npm run build`; screenshots go to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  bridgeCalls,
  click,
  clickAt,
  computedColours,
  onboarded,
  screenshot,
  settled,
  settledBox,
  SUITE_TIMEOUT_MS,
  useChromium,
} from './support.mjs';

describe('front end in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();
  const openApp = (answers, storage = {}) => chromium.open({ answers, storage });

  it('shows the frame under the first-run onboarding, then the frame alone', async () => {
    const { page, errors } = await openApp({
      detect_minecraft_dir: '/home/player/.minecraft',
      detect_fabric_dir: true,
      list_installed_mods: [],
    });
    const onboarding = page.getByTestId('onboarding');
    await onboarding.getByRole('heading', { name: 'Welcome to Kestrovane' }).waitFor();
    await settled(page);
    await screenshot(page, 'onboarding.png');

    for (let i = 0; i < 4; i++) await click(page.getByRole('button', { name: 'Next' }));
    await onboarding.getByRole('heading', { name: "You're ready" }).waitFor();
    await click(page.getByRole('button', { name: 'Get started' }));
    await onboarding.waitFor({ state: 'detached' });

    const titleBar = await settledBox(page.getByTestId('title-bar'));
    assert.deepEqual([titleBar.y, titleBar.width, titleBar.height], [0, 1100, 36]);
    for (const name of ['Minimize', 'Maximize', 'Close']) {
      const box = await settledBox(page.getByTestId('title-bar').getByRole('button', { name }));
      assert.deepEqual([box.width, box.height], [40, 35], name);
    }

    const sidebar = page.getByTestId('sidebar');
    assert.equal((await settledBox(sidebar)).width, 68);
    assert.deepEqual(
      await sidebar.getByRole('button').evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label'))),
      ['Home', 'My Mods', 'Profiles', 'Create', 'Browse', 'Publish', 'Settings'],
    );

    const bottom = page.getByTestId('bottom-bar');
    assert.equal((await settledBox(bottom)).height, 56);
    await bottom.getByText('0 mods').waitFor();
    assert.equal(
      await bottom.getByLabel('Fabric installed').evaluate((svg) => getComputedStyle(svg).color),
      (await computedColours(page, ['var(--color-lime)']))[0],
    );
    await screenshot(page, 'frame.png');

    // The shipped build runs each start-up call once.
    const startup = (await bridgeCalls(page))
      .map((c) => c.cmd)
      .filter((c) => c.startsWith('detect_') || c === 'list_installed_mods');
    assert.deepEqual(startup.sort(), ['detect_fabric_dir', 'detect_minecraft_dir', 'list_installed_mods']);

    // A press on the empty title area drags the window.
    await clickAt(page, [300, 18]);
    assert.ok((await bridgeCalls(page)).some((c) => c.cmd === 'startDragging'));

    await sidebar.hover();
    assert.equal((await settledBox(sidebar)).width, 220);
    await sidebar.getByText('Create').waitFor();
    await screenshot(page, 'sidebar-expanded.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('turns only the close button red under the pointer', async () => {
    const { page } = await openApp({ detect_minecraft_dir: '', detect_fabric_dir: true, list_installed_mods: [] }, onboarded());
    const bar = page.getByTestId('title-bar');
    const hovered = async (name) => {
      await bar.getByRole('button', { name }).hover();
      await settled(bar);
      return bar.getByRole('button', { name }).evaluate((b) => [getComputedStyle(b).backgroundColor, getComputedStyle(b).color]);
    };
    const [red, faint, primary] = await computedColours(page, [
      'color-mix(in oklab, var(--color-red-500) 80%, transparent)',
      'color-mix(in oklab, #fff 5%, transparent)',
      'var(--color-text-primary)',
    ]);
    assert.deepEqual(await hovered('Close'), [red, 'rgb(255, 255, 255)']);
    await screenshot(page, 'title-bar-close-hover.png');
    assert.deepEqual(await hovered('Minimize'), [faint, primary]);
    assert.deepEqual(await hovered('Maximize'), [faint, primary]);
    await page.close();
  });

  it('opens the palette with Ctrl+K and filters it', async () => {
    const { page } = await openApp(
      { detect_minecraft_dir: '/home/player/.minecraft', detect_fabric_dir: false, list_installed_mods: [] },
      onboarded(),
    );
    await page.getByText("Fabric loader not installed — Minecraft won't launch").waitFor();
    await page.keyboard.press('Control+k');
    const palette = page.getByTestId('command-palette');
    await palette.waitFor();
    await settled(page);
    await screenshot(page, 'palette.png');
    await page.keyboard.type('config');
    assert.deepEqual(
      await palette.locator('button[aria-selected] .font-medium').allTextContents(),
      ['Profiles', 'Settings'],
    );
    await screenshot(page, 'palette-filtered.png');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await palette.waitFor({ state: 'detached' });
    await page.getByRole('heading', { name: 'Settings' }).waitFor();
    await settled(page);
    await screenshot(page, 'fabric-banner-settings.png');
    await page.close();
  });

  it('keeps the selected palette entry in sight, and no palette under the onboarding', async () => {
    const { page } = await openApp({ detect_minecraft_dir: '', detect_fabric_dir: true, list_installed_mods: [] });
    await page.getByTestId('onboarding').getByRole('heading', { name: 'Welcome to Kestrovane' }).waitFor();
    await page.keyboard.press('Control+k');
    await page.keyboard.type('settings');
    // Enter lands on the onboarding's own button, which has the focus.
    await page.keyboard.press('Enter');
    await page.getByTestId('onboarding').getByRole('heading', { name: 'Browse & Discover' }).waitFor();
    assert.equal(await page.getByTestId('command-palette').count(), 0);
    assert.equal(await page.locator('h1', { hasText: 'Dashboard' }).count(), 1);
    for (let i = 0; i < 3; i++) await click(page.getByRole('button', { name: 'Next' }));
    await click(page.getByRole('button', { name: 'Get started' }));
    await page.getByTestId('onboarding').waitFor({ state: 'detached' });

    await page.keyboard.press('Control+k');
    const list = page.getByTestId('palette-list');
    await list.waitFor();
    await page.getByPlaceholder('Search commands...').waitFor();
    await page.waitForFunction(() => document.activeElement?.placeholder === 'Search commands...');
    // Where the selected entry lies against the list's visible box, once it has settled.
    const selectedInSight = async () => {
      await settled(list.locator('[aria-selected="true"]'));
      return list.evaluate((el) => {
        const view = el.getBoundingClientRect();
        const entry = el.querySelector('[aria-selected="true"]').getBoundingClientRect();
        return entry.top >= view.top - 0.5 && entry.bottom <= view.bottom + 0.5;
      });
    };
    const seen = [await selectedInSight()];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('ArrowDown');
      seen.push(await selectedInSight());
    }
    assert.equal(await list.locator('[aria-selected="true"] .font-medium').textContent(), 'Settings');
    assert.ok(await list.evaluate((el) => el.scrollHeight > el.clientHeight), 'the seven entries overflow the list');
    await screenshot(page, 'palette-last-entry.png');
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('ArrowUp');
      seen.push(await selectedInSight());
    }
    assert.deepEqual(seen, Array(13).fill(true));
    await page.close();
  });

  it('shows each new page from its top, however far the last one was scrolled', async () => {
    // Enough on every page of the round for it to scroll at 900 by 600.
    const mods = Array.from({ length: 24 }, (_, i) => ({
      filename: `mod-${String(i).padStart(2, '0')}.jar`,
      size: 100_000,
      last_modified: 1_700_000_000 - i * 3600,
      enabled: true,
    }));
    const profiles = Array.from({ length: 12 }, (_, i) => ({
      id: `p${i}`,
      name: `Pack ${i}`,
      description: '',
      modFilenames: [],
      icon: 'cube',
      color: '#3b82f6',
      createdAt: 1_700_000_000_000,
      lastUsed: 1_700_000_000_000 - i,
    }));
    const { page, errors } = await chromium.open({
      answers: {
        detect_minecraft_dir: '/home/player/.minecraft',
        detect_fabric_dir: true,
        list_installed_mods: mods,
        get_mc_profile: null,
        check_preset_health: { preset_installed: true, fabric_api_installed: true, needs_repair: false },
      },
      storage: { ...onboarded(), 'kv:profiles': JSON.stringify(profiles) },
      viewport: { width: 900, height: 600 },
    });
    const area = page.getByTestId('page-area');
    const heading = (name) => area.getByRole('heading', { level: 1, name, exact: true });
    const sidebar = page.getByTestId('sidebar');
    const round = [
      ['Dashboard', 'the sidebar', () => click(sidebar.getByRole('button', { name: 'My Mods' })), 'My mods'],
      [
        'My mods',
        'the palette',
        async () => {
          await page.keyboard.press('Control+k');
          await page.keyboard.type('home');
          await page.keyboard.press('Enter');
        },
        'Dashboard',
      ],
      ['Dashboard', 'a link on Home', () => click(area.getByRole('button', { name: 'Switch profile' })), 'Profiles'],
    ];
    await heading('Dashboard').waitFor();
    const seen = [];
    for (const [from, how, go, to] of round) {
      // Scrolled to the end once the page has all it shows.
      await page.waitForFunction(() => {
        const el = document.querySelector('[data-testid="page-area"]');
        el.scrollTop = el.scrollHeight;
        return el.scrollTop > 100;
      });
      await go();
      await heading(to).waitFor();
      await settled(heading(to));
      const [top, headingTop, areaTop] = await area.evaluate((el) => [
        el.scrollTop,
        el.querySelector('h1').getBoundingClientRect().top,
        el.getBoundingClientRect().top,
      ]);
      seen.push([`${from} to ${to} by ${how}`, top, headingTop >= areaTop]);
    }
    assert.deepEqual(
      seen,
      round.map(([from, how, , to]) => [`${from} to ${to} by ${how}`, 0, true]),
    );
    // The page shown last does scroll: a top of 0 is not for want of height.
    assert.ok(await area.evaluate((el) => el.scrollHeight > el.clientHeight + 100));
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('lets the theme classes win over utilities on the same element', async () => {
    // Past the onboarding, which would make the probe inert along with the rest of the page.
    const { page } = await openApp({ detect_minecraft_dir: '', detect_fabric_dir: true, list_installed_mods: [] }, onboarded());
    const look = await page.evaluate(() => {
      const card = document.createElement('div');
      card.className = 'card-surface rounded-full border-amber-500/20 hover:bg-white/5';
      card.id = 'probe';
      card.style.cssText = 'position:fixed;left:400px;top:200px;width:200px;height:100px;z-index:1000;transition:none';
      document.body.append(card);
      return getComputedStyle(card).borderTopLeftRadius;
    });
    assert.equal(look, '16px');
    await page.mouse.move(500, 250);
    const hovered = await page.evaluate(() => {
      const s = getComputedStyle(document.getElementById('probe'));
      return [s.backgroundColor, s.borderTopColor];
    });
    assert.deepEqual(hovered, ['rgb(26, 26, 31)', 'rgba(255, 255, 255, 0.08)']);

    const globals = await page.evaluate(() => {
      const selection = getComputedStyle(document.body, '::selection');
      const body = getComputedStyle(document.body);
      return { font: body.fontFamily, overflow: body.overflow, selection: [selection.backgroundColor, selection.color] };
    });
    assert.match(globals.font, /^Inter, "SF Pro Text", "Segoe UI", system-ui, sans-serif$/);
    assert.equal(globals.overflow, 'hidden');
    assert.match(globals.selection[0], /^oklch\(0\.77 0\.19 145 \/ 0\.25\)$/);
    assert.equal(globals.selection[1], 'rgb(0, 0, 0)');
    await page.close();
  });
});
