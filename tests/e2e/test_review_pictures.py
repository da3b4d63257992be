"""Looks of the front end in the real application's web view, with the real
pointer: the hovered close button, the Profiles dialog over the whole window,
and the Create page filling its area. Each leaves a picture for review."""


from harness.app import AppTestCase
from harness.processes import wait_until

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

# Every animation on the page has run its course (the endless ones aside).
_SETTLED = """
return document.getAnimations().every((a) => a.playState === 'finished' || a.effect.getTiming().iterations === Infinity);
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


class ReviewPictures(AppTestCase):
    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()
        self.x11.move_pointer(0, 0)

    def tearDown(self):
        self.x11.move_pointer(0, 0)

    def open_page(self, page_key):
        self.session.execute('localStorage.clear();')
        self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': page_key})
        self.reload()

    def focus_main_window(self):
        window = self.main_window()
        self.x11.activate(window)
        wait_until(lambda: self.x11.active_window() == window, 10, 'the main window to have the focus')

    def test_the_close_button_turns_red_under_the_pointer(self):
        self.open_page('dashboard')
        self.focus_main_window()
        red = self.session.execute(_COMPUTED, 'color-mix(in oklab, var(--color-red-500) 80%, transparent)')
        white = self.session.execute("const p = document.createElement('span'); p.style.color = '#fff';"
                                     'document.body.append(p); const c = getComputedStyle(p).color; p.remove();'
                                     'return c;')
        self.x11.move_pointer(*self.screen_point(_CLOSE))
        look = wait_until(lambda: (lambda l: l if l == [red, white] else None)(self.session.execute(_LOOK, _CLOSE)),
                          10, 'the hovered close button to turn red')
        self.assertEqual(look, [red, white])
        self.save_screenshot('e2e-close-button-hovered.png')
        # Minimize, beside it, keeps its faint white.
        self.x11.move_pointer(*self.screen_point('[data-testid="title-bar"] button[aria-label="Minimize"]'))
        faint = self.session.execute(_COMPUTED, 'color-mix(in oklab, #fff 5%, transparent)')
        wait_until(lambda: self.session.execute(_LOOK, '[data-testid="title-bar"] button[aria-label="Minimize"]')[0]
                   == faint, 10, 'the hovered minimize button')

    def test_the_profiles_dialog_lies_over_the_sidebar_and_a_click_there_closes_it(self):
        self.open_page('profiles')
        wait_until(lambda: self.session.execute("return !!document.querySelector('article');"), 20, 'the profiles')
        self.session.click('[data-testid="page-area"] header button')
        wait_until(lambda: self.session.execute(
            "return !!document.querySelector('[role=\"dialog\"][aria-labelledby=\"create-profile-title\"]');"),
            10, 'the create dialog')
        wait_until(lambda: self.session.execute(_SETTLED), 10, 'the dialog to fade and scale in')
        under = self.session.execute(_UNDER, [[34, 300], [34, 600], [300, 18], [1000, 650]])
        self.assertEqual(under, ['dialog-backdrop'] * 4)
        self.save_screenshot('e2e-profiles-dialog.png')

        # The real pointer on the sidebar's Browse entry: only the dialog goes.
        self.pointer_click(self.screen_point('[data-testid="sidebar"] button[aria-label="Browse"]'))
        wait_until(lambda: self.session.execute("return !document.querySelector('[role=\"dialog\"]');"), 10,
                   'the dialog to close')
        self.assertEqual(self.session.execute("return localStorage.getItem('app:currentPage');"), 'profiles')

    def test_the_create_page_fills_its_area_without_scrolling(self):
        self.open_page('mod-creator')
        wait_until(lambda: self.session.execute("return !!document.querySelector('.cm-editor .cm-line');"), 20,
                   'the editor')
        window = self.main_window()
        try:
            for width, height in ((1100, 700), (900, 600), (1400, 900)):
                self.session.set_window_rect(width=width, height=height)
                wait_until(lambda: self.session.execute('return [innerWidth, innerHeight];') == [width, height], 10,
                           f'the page at {width}x{height}')
                fit = wait_until(lambda: self.session.execute(_CREATOR_FIT), 10, 'the Create page')
                room_bottom = fit['room'][1] + fit['room'][3]
                self.assertEqual((fit['scroll'][0], fit['box'], fit['status_bottom']),
                                 (fit['scroll'][1], fit['room'], room_bottom), f'{width}x{height}: {fit}')
                if (width, height) == (1100, 700):
                    self.save_screenshot('e2e-create-page.png')
        finally:
            self.session.set_window_rect(width=1100, height=700)
            wait_until(lambda: self.x11.geometry(window)[2:] == (1100, 700), 10, 'the window to take its size back')
