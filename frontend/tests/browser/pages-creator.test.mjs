// The Create page of the built front end in Chromium: typing in the editor,
// the checker's findings, Build, the explorer's menu and drag and drop.
// Run after `npm run build`; screenshots go to build/screenshots/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  bridgeCalls,
  click,
  onboarded,
  resize,
  screenshot,
  settled,
  settledBox,
  SUITE_TIMEOUT_MS,
  useChromium,
} from './support.mjs';

// Answers the frame's start-up calls; the Create page itself must call nothing.
const ANSWERS = { detect_minecraft_dir: '/home/player/.minecraft', detect_fabric_dir: true, list_installed_mods: [] };

describe('Create page in Chromium', { timeout: SUITE_TIMEOUT_MS }, () => {
  const chromium = useChromium();

  async function openCreator() {
    const scripts = [];
    const { page, errors } = await chromium.open({
      answers: ANSWERS,
      storage: onboarded(),
      viewport: { width: 1280, height: 800 },
      prepare: (p) => p.on('request', (r) => scripts.push(new URL(r.url()).pathname)),
    });
    await page.getByTestId('sidebar').waitFor();
    const beforeVisit = [...scripts];
    await click(page.getByTestId('sidebar').getByRole('button', { name: 'Create' }));
    await page.getByRole('button', { name: 'Build' }).waitFor();
    await page.mouse.move(640, 790); // off the sidebar, so it folds back
    return { page, errors, beforeVisit, scripts };
  }

  const toggle = (page) => page.getByRole('button', { name: /^(Clean|\d+ (error|warning)s?)$/ });
  const problems = (page) => page.getByTestId('problems-panel').locator('li');

  it('checks what is typed, builds, and reports the verdict', async () => {
    const { page, errors, beforeVisit, scripts } = await openCreator();
    // The editor arrives with the page's own module, not with the main script.
    assert.ok(!beforeVisit.some((p) => /ModCreator-/.test(p)), beforeVisit.join(' '));
    assert.ok(scripts.some((p) => /\/assets\/ModCreator-[\w-]+\.js$/.test(p)));

    const editor = page.locator('.cm-editor');
    await editor.locator('.cm-line').first().waitFor();
    assert.equal(await toggle(page).textContent(), '1 error');
    assert.deepEqual(await problems(page).allInnerTexts(), ['Missing semicolon\nLn 22, Col 18']);

    // The theme and the font settings reach the editor.
    const look = await editor.evaluate((el) => {
      const gutters = getComputedStyle(el.querySelector('.cm-gutters'));
      const content = getComputedStyle(el.querySelector('.cm-content'));
      return {
        background: getComputedStyle(el).backgroundColor,
        fontSize: getComputedStyle(el).fontSize,
        font: content.fontFamily,
        gutter: [gutters.backgroundColor, gutters.borderRightWidth, gutters.borderRightStyle],
      };
    });
    assert.deepEqual(look, {
      background: 'rgb(8, 8, 12)',
      fontSize: '13px',
      font: '"JetBrains Mono", "Fira Code", "SF Mono", monospace',
      gutter: ['rgb(17, 17, 19)', '1px', 'solid'],
    });

    // A new statement without its semicolon, typed after line 20.
    await click(editor.locator('.cm-line').nth(19));
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('LOGGER.info("Building")');
    assert.equal(await toggle(page).textContent(), '2 errors');
    assert.deepEqual(await problems(page).allInnerTexts(), [
      'Missing semicolon\nLn 21, Col 23',
      'Missing semicolon\nLn 23, Col 18',
    ]);
    assert.match(await editor.locator('.cm-line').nth(20).textContent(), /^\s+LOGGER\.info\("Building"\)$/);
    const status = page.getByTestId('creator-status');
    assert.match(await status.textContent(), /^JavaUTF-8Spaces: 4/);
    await status.getByLabel('2 errors').waitFor();

    const build = page.getByRole('button', { name: /^Build/ });
    await click(build);
    assert.equal(await build.textContent(), 'Building…');
    assert.equal(await build.isDisabled(), true);
    await page.getByRole('status').getByText('Build failed — 2 errors').waitFor();
    assert.equal(await build.textContent(), 'Build');
    await screenshot(page, 'creator-build-failed.png');

    // Finish the statement and join the registration onto one line.
    await click(editor.locator('.cm-line').nth(20));
    await page.keyboard.press('End');
    await page.keyboard.type(';');
    await click(editor.locator('.cm-line').nth(22));
    await page.keyboard.press('End');
    await page.keyboard.press('Delete');
    assert.equal(await toggle(page).textContent(), 'Clean');
    assert.deepEqual(await problems(page).allInnerTexts(), ['No issues detected']);
    await click(build);
    await page.getByRole('status').getByText('Build succeeded — no issues found').waitFor();

    await click(page.getByRole('button', { name: 'Increase font size' }));
    assert.equal(await editor.evaluate((el) => getComputedStyle(el).fontSize), '14px');
    await screenshot(page, 'creator-build-succeeded.png');

    // Opening another file is no edit: undo there cannot bring back the Java text.
    await click(page.getByRole('tab', { name: 'fabric.mod.json' }));
    await click(editor.locator('.cm-line').first());
    await page.keyboard.press('Control+z');
    assert.equal(await editor.locator('.cm-line').nth(1).textContent(), '\t"schemaVersion": 1,');
    assert.equal(await toggle(page).textContent(), 'Clean');
    await click(page.getByRole('tab', { name: 'MyMod.java' }));
    assert.match(await editor.locator('.cm-line').nth(20).textContent(), /LOGGER\.info\("Building"\);$/);

    const names = (await bridgeCalls(page)).map((c) => c.cmd);
    // Only the frame's start-up calls and Home's account read: the Create page calls nothing.
    assert.deepEqual(names.sort(), ['detect_fabric_dir', 'detect_minecraft_dir', 'get_mc_profile', 'list_installed_mods']);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('fills the page area exactly, without scrolling, at every window size', async () => {
    const fit = (page) =>
      page.getByTestId('page-area').evaluate((area) => {
        const box = area.querySelector('[data-page="mod-creator"]').getBoundingClientRect();
        const room = area.getBoundingClientRect();
        const status = area.querySelector('[data-testid="creator-status"]').getBoundingClientRect();
        return {
          scroll: [area.scrollHeight, area.clientHeight],
          box: [box.left, box.top, box.width, box.height].map(Math.round),
          room: [room.left, room.top, area.clientWidth, area.clientHeight].map(Math.round),
          statusBottom: Math.round(status.bottom),
        };
      });
    const misfits = [];
    const check = async (page, what) => {
      const f = await fit(page);
      const roomBottom = f.room[1] + f.room[3];
      if (f.scroll[0] !== f.scroll[1] || f.box.join() !== f.room.join() || f.statusBottom !== roomBottom) {
        misfits.push(`${what}: ${JSON.stringify(f)}`);
      }
    };
    const { page, errors } = await openCreator();
    for (const [width, height] of [[900, 600], [1000, 640], [1024, 700], [1100, 700], [1280, 800], [1920, 1080]]) {
      await resize(page, { width, height });
      await check(page, `${width}x${height}`);
    }
    await resize(page, { width: 1100, height: 700 });
    await screenshot(page, 'creator-fits.png');
    assert.deepEqual(errors, []);
    await page.close();

    // The same below the Fabric banner, at the smallest window.
    const banner = await chromium.open({
      answers: { ...ANSWERS, detect_fabric_dir: false },
      storage: onboarded('mod-creator'),
      viewport: { width: 900, height: 600 },
    });
    await banner.page.getByText("Fabric loader not installed — Minecraft won't launch").waitFor();
    await banner.page.getByRole('button', { name: 'Build' }).waitFor();
    await settled(banner.page);
    await check(banner.page, '900x600 with the Fabric banner');
    await banner.page.close();
    assert.deepEqual(misfits, []);
  });

  it('keeps the active tab in the strip with many files open at 900 px', async () => {
    const { page, errors } = await openCreator();
    await resize(page, { width: 900, height: 600 });
    const strip = page.getByRole('tablist');
    const newFile = page.getByTestId('file-tabs').getByTitle('New file');
    // The selected tab's name once it lies wholly inside the strip's visible box.
    const activeInStrip = (name) =>
      page.waitForFunction((expected) => {
        const list = document.querySelector('[role="tablist"]');
        const tab = list.querySelector('[aria-selected="true"]');
        if (tab?.textContent !== expected) return false;
        const box = tab.parentElement.getBoundingClientRect();
        const room = list.getBoundingClientRect();
        return box.left >= room.left - 0.5 && box.right <= room.right + 0.5;
      }, name);
    // Six new files: eight tabs. Each lands at the strip's end, active, and
    // "New file" stays in sight beside it.
    const outOfSight = [];
    for (let n = 6; n < 12; n++) {
      await click(newFile);
      await page.getByRole('textbox', { name: 'New name' }).press('Enter');
      await activeInStrip(`NewFile${n}.java`);
      await settled(newFile);
      const hit = await newFile.evaluate((button) => {
        const box = button.getBoundingClientRect();
        return button.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
      });
      if (!hit) outOfSight.push(n);
    }
    assert.deepEqual(outOfSight, []);
    assert.ok(await strip.evaluate((el) => el.scrollWidth > el.clientWidth), 'the tabs overflow the strip');
    // Back to the first file from the tree: its tab, scrolled away, comes back.
    await click(page.getByRole('tree').getByRole('treeitem', { name: 'MyMod.java', exact: true }));
    await activeInStrip('MyMod.java');
    await screenshot(page, 'creator-many-tabs-900.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('shows a tab\'s close button and its whole ring when Tab reaches it, at 900 px', async () => {
    const { page, errors } = await openCreator();
    await resize(page, { width: 900, height: 600 });
    const close = page.getByRole('button', { name: 'Close MyMod.java' });
    await click(page.getByRole('tab', { name: 'MyMod.java' }));
    await page.mouse.move(600, 400); // off the strip: nothing is shown for the pointer
    await settled(page);
    assert.equal(await close.evaluate((el) => getComputedStyle(el).opacity), '0');

    // Each control, once focused: whether it is fully shown, and whether its
    // ring (outline and offset around its box) lies inside the strip's visible box.
    const look = (locator) =>
      locator.evaluate((el) => {
        const s = getComputedStyle(el);
        const grow = parseFloat(s.outlineWidth) + parseFloat(s.outlineOffset);
        const box = el.getBoundingClientRect();
        const strip = el.closest('[role="tablist"]').getBoundingClientRect();
        const inside =
          box.left - grow >= strip.left - 0.5 &&
          box.right + grow <= strip.right + 0.5 &&
          box.top - grow >= strip.top - 0.5 &&
          box.bottom + grow <= strip.bottom + 0.5;
        return { opacity: s.opacity, ring: s.outlineStyle, inside };
      });
    const seen = {};
    for (const [key, name, locator] of [
      ['Tab', 'the close button', close],
      ['Shift+Tab', 'the tab', page.getByRole('tab', { name: 'MyMod.java' })],
    ]) {
      await page.keyboard.press(key);
      await page.waitForFunction((el) => el === document.activeElement, await locator.elementHandle());
      await settled(locator);
      seen[name] = await look(locator);
      if (name === 'the close button') await screenshot(page, 'creator-tab-close-focused-900.png');
    }
    const shown = { opacity: '1', ring: 'solid', inside: true };
    assert.deepEqual(seen, { 'the close button': shown, 'the tab': shown });
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('keeps the explorer\'s menu inside the window, and opens none on the rename field, at 900 px', async () => {
    const { page, errors } = await openCreator();
    await resize(page, { width: 900, height: 600 });
    const tree = page.getByRole('tree');
    const menu = page.getByRole('menu');

    // In the explorer's lower right corner: the menu opens up and leftward as needed.
    await click(tree, { at: (b) => [b.x + b.width - 2, b.y + b.height - 2], button: 'right' });
    await menu.waitFor();
    const box = await settledBox(menu);
    assert.deepEqual(
      { left: box.x >= 0, top: box.y >= 0, right: box.x + box.width <= 900, bottom: box.y + box.height <= 600 },
      { left: true, top: true, right: true, bottom: true },
      JSON.stringify(box),
    );
    await screenshot(page, 'creator-context-menu-corner-900.png');
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });

    // A right-click in the rename field: no menu of the page's, none of the web view's.
    await click(tree.getByRole('treeitem', { name: 'MyMod.java', exact: true }), { button: 'right' });
    await click(page.getByRole('menuitem', { name: 'Rename' }));
    const field = page.getByRole('textbox', { name: 'New name' });
    await field.waitFor();
    await page.evaluate(() => {
      window.__menuTaken = [];
      document.addEventListener('contextmenu', (e) => setTimeout(() => window.__menuTaken.push(e.defaultPrevented)), true);
    });
    await click(field, { button: 'right' });
    await page.waitForFunction(() => window.__menuTaken.length === 1);
    assert.deepEqual(await page.evaluate(() => window.__menuTaken), [true]);
    assert.equal(await menu.count(), 0);
    assert.equal(await field.evaluate((el) => el === document.activeElement), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('offers its own menu in the explorer, none elsewhere, and moves folders by dragging', async () => {
    const { page, errors } = await openCreator();
    const tree = page.getByRole('tree');
    const row = (name) => tree.getByRole('treeitem', { name, exact: true });

    // The editor shows no menu at all; the explorer opens its own.
    await page.evaluate(() => {
      window.__menuTaken = [];
      // Caught on the way down, read once the event has run its course.
      const note = (e) => setTimeout(() => window.__menuTaken.push(e.defaultPrevented));
      document.addEventListener('contextmenu', note, true);
    });
    await click(page.locator('.cm-content'), { button: 'right' });
    assert.equal(await page.getByRole('menu').count(), 0);

    await click(row('java'), { button: 'right' });
    const menu = page.getByRole('menu');
    assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), ['New File', 'New Folder', 'Rename', 'Delete']);
    const { width } = await settledBox(menu);
    assert.ok(width >= 192, String(width));
    await screenshot(page, 'creator-context-menu.png');
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    assert.deepEqual(await page.evaluate(() => window.__menuTaken), [true, true]);

    // java into resources: it moves under resources, one level deeper.
    await row('java').dragTo(row('resources'));
    assert.deepEqual(await tree.getByRole('treeitem').allTextContents(), [
      'src',
      'main',
      'resources',
      'java',
      'MyMod.java',
      'fabric.mod.json',
    ]);
    assert.equal(await row('java').evaluate((el) => el.style.paddingLeft), '56px');
    // main onto java, its own descendant: refused.
    await row('main').dragTo(row('java'));
    assert.equal(await row('main').evaluate((el) => el.style.paddingLeft), '24px');

    // A new folder inside resources, named at once.
    await click(row('resources'), { button: 'right' });
    await click(page.getByRole('menuitem', { name: 'New Folder' }));
    const field = page.getByRole('textbox', { name: 'New name' });
    const [start, end, length] = await field.evaluate((el) => [el.selectionStart, el.selectionEnd, el.value.length]);
    assert.deepEqual([start, end], [0, length]);
    assert.match(await field.inputValue(), /^new_folder_\d+$/);
    await page.keyboard.type('assets');
    await page.keyboard.press('Enter');
    await row('assets').waitFor();
    await screenshot(page, 'creator-explorer.png');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
