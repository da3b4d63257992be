"""The real keyboard in the real application's web view: Tab and Shift+Tab in
the open Profiles dialog stay inside it, at the minimum window."""

from harness.app import AppTestCase
from harness.processes import wait_until

_DIALOG = '[role="dialog"][aria-labelledby="create-profile-title"]'

# After each Tab has run past every listener of the page: whether the focus
# lies inside the dialog, and the focused control's name.
_RECORD_TABS = """
window.__tabs = [];
window.addEventListener('keydown', (e) => {
  if (e.key !== 'Tab' && e.code !== 'Tab') return;
  const el = document.activeElement;
  const name = el ? el.getAttribute('aria-label') || el.getAttribute('placeholder') || el.textContent : null;
  window.__tabs.push([!!el && !!el.closest(arguments[0]), name]);
});
"""

# Every animation on the page has run its course (the endless ones aside).
_SETTLED = """
return document.getAnimations().every((a) => a.playState === 'finished' || a.effect.getTiming().iterations === Infinity);
"""

_MINIMUM = (900, 600)


class KeyboardInDialogs(AppTestCase):
    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()

    def tearDown(self):
        self.x11.move_pointer(0, 0)

    def resize(self, width, height):
        window = self.main_window()
        self.session.set_window_rect(width=width, height=height)
        wait_until(lambda: self.x11.geometry(window)[2:] == (width, height), 10, f'the window at {width}x{height}')
        wait_until(lambda: self.session.execute('return [innerWidth, innerHeight];') == [width, height], 10,
                   f'the page at {width}x{height}')

    def test_tab_and_shift_tab_stay_inside_the_open_profiles_dialog(self):
        self.resize(*_MINIMUM)
        try:
            self.session.execute('localStorage.clear();')
            self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': 'profiles'})
            self.reload()
            wait_until(lambda: self.session.execute("return document.querySelectorAll('article').length === 3;"), 20,
                       'the three profiles')
            window = self.main_window()
            self.x11.activate(window)
            wait_until(lambda: self.x11.active_window() == window, 10, 'the main window to have the focus')

            self.pointer_click(self.screen_point('[data-testid="page-area"] header button'))
            wait_until(lambda: self.session.execute('return !!document.activeElement.closest(arguments[0]);', _DIALOG),
                       10, 'the focus inside the create dialog')
            self.session.execute(_RECORD_TABS, _DIALOG)
            # Seventeen controls: twenty Tabs go round once, six Shift+Tabs back over the start.
            presses = [()] * 20 + [('Shift_L',)] * 6
            for modifiers in presses:
                self.x11.key('Tab', modifiers=modifiers)

            def every_tab():
                tabs = self.session.execute('return window.__tabs;')
                return tabs if len(tabs) == len(presses) else None
            seen = wait_until(every_tab, 15, 'every Tab to reach the page')
            self.assertEqual([name for inside, name in seen if not inside], [], seen)
            self.assertIn('Create profile', [name for _, name in seen])
            self.assertTrue(self.session.execute(
                "return !!document.querySelector('[data-testid=\"frame\"]').closest('[inert]');"))
            wait_until(lambda: self.session.execute(_SETTLED), 10, 'the dialog to fade and scale in')
            self.save_screenshot('e2e-profiles-dialog-keyboard.png')

            self.session.click(f'{_DIALOG} button[aria-label="Close"]')
            wait_until(lambda: self.session.execute('return !document.querySelector(arguments[0]);', _DIALOG), 10,
                       'the dialog to close')
            wait_until(lambda: self.session.execute(
                "return document.activeElement === document.querySelector('[data-testid=\"page-area\"] header button');"),
                10, 'the focus back on "New profile"')
        finally:
            self.resize(1100, 700)
