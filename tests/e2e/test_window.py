"""The main window: size, place, decorations, theme, and the window actions of
the title bar, checked on the X display itself."""

import time

from harness.app import AppTestCase
from harness.display import SCREEN
from harness.processes import wait_until


class MainWindow(AppTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Pictures for review, before any test moves or resizes the window
        # (and once the first-run slides have faded in).
        wait_until(lambda: cls.session.execute(
            'return document.getAnimations().every('
            "(a) => a.playState === 'finished' || a.effect.getTiming().iterations === Infinity);"),
                   'the first-run slides to fade in')
        cls.session.screenshot(f'{cls.screenshots}/main-window.png')
        cls.x11.screenshot(f'{cls.screenshots}/desktop.png')

    def test_opens_centred_at_its_size_without_decorations_in_the_dark_theme(self):
        window = self.main_window()
        self.assertEqual(self.x11.geometry(window), ((SCREEN[0] - 1100) // 2, (SCREEN[1] - 700) // 2, 1100, 700))
        self.assertFalse(self.x11.asks_for_decorations(window))
        self.assertEqual(self.x11.frame_extents(window), (0, 0, 0, 0))
        self.assertTrue(self.session.execute("return matchMedia('(prefers-color-scheme: dark)').matches;"))
        self.assertEqual(self.session.execute('return document.title;'), 'Kestrovane')

    def test_cannot_be_made_smaller_than_900_by_600(self):
        window = self.main_window()
        try:
            self.session.set_window_rect(width=500, height=400)
            size = wait_until(lambda: self.x11.geometry(window)[2:] if self.x11.geometry(window)[2] < 1100 else None,
                              'the window to shrink')
            self.assertEqual(size, (900, 600))
        finally:
            self.session.set_window_rect(width=1100, height=700)
            wait_until(lambda: self.x11.geometry(window)[2:] == (1100, 700), 'the window to grow back')
            wait_until(lambda: self.session.execute('return [innerWidth, innerHeight];') == [1100, 700],
                       'the page to take the size back')

    def test_minimizes_and_toggles_maximize(self):
        window = self.main_window()
        self.assertEqual(self.invoke('window.minimize'), {'ok': True, 'value': None})
        wait_until(lambda: 'HIDDEN' in self.x11.state(window), 'the window to be minimized')
        self.x11.activate(window)
        wait_until(lambda: 'HIDDEN' not in self.x11.state(window), 'the window to come back')

        self.assertTrue(self.invoke('window.toggle_maximize')['ok'])
        wait_until(lambda: {'MAXIMIZED_VERT', 'MAXIMIZED_HORZ'} <= self.x11.state(window), 'maximized')
        wait_until(lambda: self.x11.geometry(window) == (0, 0, *SCREEN), 'the window to fill the screen')
        self.assertTrue(self.invoke('window.toggle_maximize')['ok'])
        wait_until(lambda: self.x11.geometry(window)[2:] == (1100, 700), 'the window to be restored')

    def test_title_bar_drags_the_window_only_while_the_button_is_held(self):
        # The title bar is reachable once the first-run slides are done.
        self.set_storage({'kv:onboarding.complete': 'true'})
        self.reload()
        self.save_screenshot('main-window-frame.png')
        window = self.main_window()
        x, y, _, _ = wait_until(lambda: self.x11.geometry(window), 'the window geometry')
        grip = (x + 300, y + 18)  # the empty part of the 36-pixel title bar

        # A press that has ended before the page asks for the drag moves nothing.
        self.x11.move_pointer(*grip)
        self.x11.press()
        self.x11.release()
        time.sleep(0.5)
        self.x11.glide_pointer(grip, (grip[0] + 80, grip[1] + 60))
        time.sleep(0.5)
        self.assertEqual(self.x11.geometry(window)[:2], (x, y))

        # Pressed and held: the window follows the pointer until the release.
        self.x11.move_pointer(*grip)
        self.x11.press()
        time.sleep(0.5)
        self.x11.glide_pointer(grip, (grip[0] + 100, grip[1] + 120))
        self.x11.release()
        wait_until(lambda: self.x11.geometry(window)[:2] == (x + 100, y + 120), 'the window to follow the pointer')
