"""Looks of the front end in the real application's web view, with the real
pointer: the hovered close button, the Profiles dialog over the whole window
and at the minimum size, the Create page filling its area, Browse with its
selects open, and the web view's menu left to text fields. Each leaves a
picture for review."""

import os

from harness.app import AppTestCase
from harness.processes import Timeout, wait_until

_CLOSE = '[data-testid="title-bar"] button[aria-label="Close"]'

# What a colour written in CSS computes to in this web view.
_COMPUTED = """
const probe = document.createElement('span');
probe.style.backgroundColor = arguments[0];
document.body.append(probe);
const colour = getComputedStyle(probe).backgroundColor;
probe.remove();
return colour;
"""

_LOOK = 'const s = getComputedStyle(document.querySelector(arguments[0])); return [s.backgroundColor, s.color];'

# The test ids under a few window points: the sidebar, the title bar, the page.
_UNDER = """
return arguments[0].map(([x, y]) => {
  const el = document.elementFromPoint(x, y);
  return el && el.closest('[data-testid]') ? el.closest('[data-testid]').dataset.testid : null;
});
"""

_CREATOR_FIT = """
const area = document.querySelector('[data-testid="page-area"]');
const box = area.querySelector('[data-page="mod-creator"]');
if (!box) return null;
const room = area.getBoundingClientRect();
const r = box.getBoundingClientRect();
const status = area.querySelector('[data-testid="creator-status"]').getBoundingClientRect();
return {scroll: [area.scrollHeight, area.clientHeight],
        box: [r.left, r.top, r.width, r.height].map(Math.round),
        room: [room.left, room.top, area.clientWidth, area.clientHeight].map(Math.round),
        status_bottom: Math.round(status.bottom)};
"""


# Background, text colour and appearance of every select, and how wide the
# search field's placeholder is drawn against the room the field gives it.
_BROWSE_CONTROLS = """
const selects = [...document.querySelectorAll('select')].map((el) => {
  const s = getComputedStyle(el);
  return [s.backgroundColor, s.color, s.appearance || s.webkitAppearance];
});
const input = document.querySelector('input[placeholder^="Search marketplace"]');
const s = getComputedStyle(input);
const probe = document.createElement('span');
probe.textContent = input.placeholder;
probe.style.cssText = `position:fixed;white-space:pre;font:${s.font};letter-spacing:${s.letterSpacing}`;
document.body.append(probe);
const text = probe.getBoundingClientRect().width;
probe.remove();
return {selects, placeholder: [text, input.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight)]};
"""

# Where the create dialog's header and button lie against the window.
_DIALOG_FIT = """
const dialog = document.querySelector('[role="dialog"][aria-labelledby="create-profile-title"]');
const box = (el) => { const r = el.getBoundingClientRect(); return [r.top, r.bottom].map(Math.round); };
const create = [...dialog.querySelectorAll('button')].find((b) => b.textContent === 'Create profile');
const body = dialog.querySelector('[data-testid="dialog-body"]');
return {height: innerHeight, header: box(dialog.querySelector('h2')), create: box(create),
        scrolls: body.scrollHeight > body.clientHeight};
"""

_MINIMUM = (900, 600)


def _channels(css):
    """The red, green and blue of a computed rgb()/rgba() colour."""
    return [int(float(c)) for c in css[css.index('(') + 1:-1].replace(',', ' ').split()[:3]]


class ReviewPictures(AppTestCase):
    # No catalogue request leaves the machine: every one goes to a proxy
    # that is not there, and fails at once as an unreachable service does.
    app_environment = {'https_proxy': 'http://127.0.0.1:9', 'http_proxy': 'http://127.0.0.1:9',
                       'no_proxy': '127.0.0.1,localhost,::1', 'NO_PROXY': '127.0.0.1,localhost,::1'}

    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()
        self.x11.move_pointer(0, 0)

    def open_page(self, page_key):
        self.session.execute('localStorage.clear();')
        self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': page_key})
        self.reload()

    def put_mods(self, names):
        """Empty jars of these names in the game's mods folder."""
        mods = os.path.join(self.appdata, '.minecraft', 'mods')
        os.makedirs(mods, exist_ok=True)
        for name in names:
            with open(os.path.join(mods, name), 'wb') as f:
                f.write(b'PK\x05\x06' + bytes(18))

    def screen_region(self, left, top, width, height):
        """The screen's pixels in a rectangle, as bytes (BGRX rows)."""
        full_width, stride, data = self.x11.pixels(self.x11.root)
        left, top = max(0, left), max(0, top)
        width = min(width, full_width - left)
        return b''.join(data[y * stride + left * 4:y * stride + (left + width) * 4] for y in range(top, top + height))

    def steady_region(self, rect, what):
        """The pixels of `rect` once two looks in a row find them the same."""
        last = [None]

        def same_as_last():
            now = self.screen_region(*rect)
            steady, last[0] = now == last[0], now
            return now if steady else None
        return wait_until(same_as_last, what)

    def test_the_close_button_turns_red_under_the_pointer(self):
        self.open_page('dashboard')
        self.focus_main_window()
        red = self.session.execute(_COMPUTED, 'color-mix(in oklab, var(--color-red-500) 80%, transparent)')
        white = self.session.execute("const p = document.createElement('span'); p.style.color = '#fff';"
                                     'document.body.append(p); const c = getComputedStyle(p).color; p.remove();'
                                     'return c;')
        self.x11.move_pointer(*self.screen_point(_CLOSE))
        look = wait_until(lambda: (lambda l: l if l == [red, white] else None)(self.session.execute(_LOOK, _CLOSE)),
                          'the hovered close button to turn red')
        self.assertEqual(look, [red, white])
        self.save_screenshot('e2e-close-button-hovered.png')
        # Minimize, beside it, keeps its faint white.
        self.x11.move_pointer(*self.screen_point('[data-testid="title-bar"] button[aria-label="Minimize"]'))
        faint = self.session.execute(_COMPUTED, 'color-mix(in oklab, #fff 5%, transparent)')
        wait_until(lambda: self.session.execute(_LOOK, '[data-testid="title-bar"] button[aria-label="Minimize"]')[0]
                   == faint, 'the hovered minimize button')

    def test_the_profiles_dialog_lies_over_the_sidebar_and_a_click_there_closes_it(self):
        self.open_page('profiles')
        wait_until(lambda: self.session.execute("return !!document.querySelector('article');"), 'the profiles')
        self.session.click('[data-testid="page-area"] header button')
        wait_until(lambda: self.session.execute(
            "return !!document.querySelector('[role=\"dialog\"][aria-labelledby=\"create-profile-title\"]');"),
                   'the create dialog')
        self.session.settle()  # the dialog has faded and scaled in
        under = self.session.execute(_UNDER, [[34, 300], [34, 600], [300, 18], [1000, 650]])
        self.assertEqual(under, ['dialog-backdrop'] * 4)
        self.save_screenshot('e2e-profiles-dialog.png')

        # The real pointer on the sidebar's Browse entry: only the dialog goes.
        self.pointer_click('[data-testid="sidebar"] button[aria-label="Browse"]', covered=True)
        wait_until(lambda: self.session.execute("return !document.querySelector('[role=\"dialog\"]');"),
                   'the dialog to close')
        self.assertEqual(self.session.execute("return localStorage.getItem('app:currentPage');"), 'profiles')

    def test_the_create_page_fills_its_area_without_scrolling(self):
        self.open_page('mod-creator')
        wait_until(lambda: self.session.execute("return !!document.querySelector('.cm-editor .cm-line');"),
                   'the editor')
        try:
            for width, height in ((1100, 700), (900, 600), (1400, 900)):
                self.resize(width, height)
                fit = wait_until(lambda: self.session.execute(_CREATOR_FIT), 'the Create page')
                room_bottom = fit['room'][1] + fit['room'][3]
                self.assertEqual((fit['scroll'][0], fit['box'], fit['status_bottom']),
                                 (fit['scroll'][1], fit['room'], room_bottom), f'{width}x{height}: {fit}')
                if (width, height) == (1100, 700):
                    self.save_screenshot('e2e-create-page.png')
        finally:
            self.resize(1100, 700)

    def test_the_profiles_dialog_fits_the_minimum_window(self):
        self.put_mods([f'example-mod-{i + 1}-fabric-1.21.4.jar' for i in range(12)])
        try:
            self.resize(*_MINIMUM)
            self.open_page('profiles')
            wait_until(lambda: self.session.execute("return !!document.querySelector('article');"), 'the profiles')
            self.session.click('[data-testid="page-area"] header button')
            wait_until(lambda: self.session.execute(
                "return !!document.querySelector('[role=\"dialog\"] input[type=\"checkbox\"]');"),
                'the create dialog with the mods')
            self.session.settle()  # the dialog has faded and scaled in
            fit = self.session.execute(_DIALOG_FIT)
            self.assertEqual(fit['height'], _MINIMUM[1])
            for part in ('header', 'create'):
                self.assertTrue(0 <= fit[part][0] and fit[part][1] <= _MINIMUM[1], f'{part}: {fit}')
            self.assertTrue(fit['scrolls'], fit)
            look = self.session.execute(
                "const s = getComputedStyle(document.querySelector('[role=\"dialog\"] input[type=\"checkbox\"]'));"
                'return [s.backgroundColor, s.appearance || s.webkitAppearance];')
            self.assertEqual(look[1], 'none')
            self.assertLess(max(_channels(look[0])), 40, look)
            self.save_screenshot('e2e-profiles-dialog-900x600.png')
        finally:
            self.resize(1100, 700)

    def wait_for_pointer_over(self, name, x, y):
        """Until the page sees the pointer over the select `name` at (x, y)."""
        step = [0]

        def over():
            # A fresh motion each time: one made while a closing list still
            # held the pointer never reached the page.
            step[0] ^= 1
            self.x11.move_pointer(x, y + step[0])
            return self.session.execute(
                'return document.querySelector(`select[aria-label="${arguments[0]}"]`).matches(":hover");', name)
        try:
            # Not the whole patience: when the page does not see it soon, the click below frees it.
            wait_until(over, f'the pointer over {name}', timeout=30)
        except Timeout:
            # The list closed before keeps the pointer until a click lets it go.
            self.pointer_click(f'select[aria-label="{name}"]')
            wait_until(over, f'the pointer over {name} after a click')

    def test_browse_draws_its_selects_dark_closed_and_open(self):
        try:
            self.resize(*_MINIMUM)
            self.open_page('browse')
            # Both catalogues unreachable: two notices and the empty state, nothing moving.
            wait_until(lambda: self.session.execute(
                "return document.querySelectorAll('[role=\"alert\"]').length === 2"
                " && document.body.textContent.includes('No mods found');"), 'the failed catalogues')
            self.session.settle()  # the page has faded in
            controls = self.session.execute(_BROWSE_CONTROLS)
            self.assertEqual(len(controls['selects']), 3)
            for background, colour, appearance in controls['selects']:
                self.assertEqual(appearance, 'none')
                self.assertLess(max(_channels(background)), 40, background)
                self.assertGreater(min(_channels(colour)), 200, colour)
            text, room = controls['placeholder']
            self.assertLessEqual(text, room, controls)
            self.focus_main_window()

            # The selects, all in sight as the page stands (no scrolling, so
            # what the screen showed before a click is drawn).
            selects = self.session.execute(
                "return [...document.querySelectorAll('select')].map("
                ' (el) => [el.getAttribute("aria-label"), el.getBoundingClientRect().bottom <= innerHeight]);')
            for name, in_sight in selects:
                self.assertTrue(in_sight, selects)
                # Where it lies on the screen, read as the list before has left the page.
                left, top, right, bottom = self.screen_rect(f'select[aria-label="{name}"]')
                x, y = round((left + right) / 2), round((top + bottom) / 2)
                # The list opens below the select (or above it, at the window's bottom).
                below = (x - 60, y + 30, 160, 120)
                before = self.steady_region(below, f'the screen under {name}')
                # Clicked only once the page sees the pointer over it: until the
                # list before has let the pointer go, a click would go to that list.
                self.wait_for_pointer_over(name, x, y)
                self.pointer_click(f'select[aria-label="{name}"]')
                wait_until(lambda: self.screen_region(*below) != before, f'the {name} list to open')
                shown = self.steady_region(below, f'the {name} list drawn')
                file = name.lower().replace(' ', '-')
                self.x11.screenshot(os.path.join(self.screenshots, f'e2e-browse-{file}-open.png'))
                self.x11.key('Escape')
                wait_until(lambda: self.screen_region(*below) != shown, f'the {name} list to close')
        finally:
            self.resize(1100, 700)

    def test_the_web_view_menu_opens_only_in_text_fields(self):
        self.put_mods(['example-mod-1.0.0.jar'])
        self.open_page('my-mods')
        field = 'input[placeholder="Filter mods..."]'
        wait_until(lambda: self.session.execute('return !!document.querySelector(arguments[0]);', field),
                   'the filter field')
        self.session.execute("window.__menus = [];"
                             "addEventListener('contextmenu', (e) => __menus.push(e.defaultPrevented));")
        self.focus_main_window()
        menus = lambda: self.session.execute('return window.__menus;')
        self.pointer_click('h1', button=3)
        wait_until(lambda: menus() == [True], 'the right-click on the heading, cancelled')

        # In a text field the system's menu opens, over the page below the pointer.
        x, y = self.screen_point(field)
        below = (x + 10, y + 30, 120, 80)
        before = self.steady_region(below, 'the screen under the filter field')
        self.pointer_click(field, button=3)
        wait_until(lambda: menus() == [True, False], 'the right-click in the field, left to the system')
        wait_until(lambda: self.screen_region(*below) != before, 'the text menu to open')
        shown = self.steady_region(below, 'the text menu drawn')
        self.x11.screenshot(os.path.join(self.screenshots, 'e2e-text-field-menu.png'))
        self.x11.key('Escape')
        wait_until(lambda: self.screen_region(*below) != shown, 'the text menu to close')

    def test_the_onboarding_keeps_the_keyboard(self):
        self.session.execute('localStorage.clear();')
        self.reload()
        inside = ("const a = document.activeElement;"
                  "return !!(a && a.closest('[data-testid=\"onboarding\"]')) && a.textContent;")
        wait_until(lambda: self.session.execute(inside) == 'Next', 'the onboarding to take the focus')
        self.focus_main_window()
        # A Tab's key-up comes after its key-down has moved the focus (or not).
        self.session.execute("window.__tabs = 0;"
                             "document.addEventListener('keyup', (e) => { if (e.keyCode === 9) __tabs++; });")
        seen = []
        for count, modifiers in enumerate(((), (), ('Shift_L',), ()), start=1):
            self.x11.key('Tab', modifiers)
            wait_until(lambda: self.session.execute('return window.__tabs;') == count, f'Tab {count}')
            seen.append(self.session.execute(inside))
        self.assertEqual(seen, ['Next'] * 4)
        self.x11.key('Return')
        wait_until(lambda: self.session.execute(
            "return document.querySelector('[data-testid=\"onboarding\"] h2').textContent;") == 'Browse & Discover',
                   'the second slide')
        self.assertEqual(self.session.execute("return localStorage.getItem('app:currentPage');"), 'dashboard')
        self.save_screenshot('e2e-onboarding-second-slide.png')
