"""The main window: size, place, decorations, theme, and the window actions of
the title bar, checked on the X display itself."""

import itertools

from harness.app import AppTestCase
from harness.display import SCREEN
from harness.processes import wait_until


class MainWindow(AppTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Pictures for review, before any test moves or resizes the window
        # (and once the first-run slides have faded in).
        cls.session.settle()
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
            self.resize(1100, 700)

    def test_minimizes_and_toggles_maximize(self):
        window = self.main_window()
        self.assertEqual(self.invoke('window.minimize'), {'ok': True, 'value': None})
        self.restore_main_window()

        placed = self.x11.geometry(window)
        self.assertTrue(self.invoke('window.toggle_maximize')['ok'])
        wait_until(lambda: {'MAXIMIZED_VERT', 'MAXIMIZED_HORZ'} <= self.x11.state(window), 'maximized')
        wait_until(lambda: self.x11.geometry(window) == (0, 0, *SCREEN), 'the window to fill the screen')
        self.assertTrue(self.invoke('window.toggle_maximize')['ok'])
        # Its place as well as its size: the next test reads both.
        wait_until(lambda: self.x11.geometry(window) == placed, f'the window to be restored to {placed}')

    def test_title_bar_drags_the_window_only_while_the_button_is_held(self):
        # The title bar is reachable once the first-run slides are done.
        self.set_storage({'kv:onboarding.complete': 'true'})
        self.reload()
        self.save_screenshot('main-window-frame.png')
        window = self.main_window()
        x, y, _, _ = wait_until(lambda: self.x11.geometry(window), 'the window geometry')
        grip = (x + 300, y + 18)  # the empty part of the 36-pixel title bar
        # What the page hears: its drag requests answered, and the pointer's moves.
        self.session.execute("""
            window.__e2eDrags = [];
            window.__e2eDragAnswers = 0;
            window.__e2eMoves = [];
            window.addEventListener('kestrovane:call', (e) => {
              const call = JSON.parse(e.detail);
              if (call.cmd === 'window.start_dragging') window.__e2eDrags.push(call.id);
            });
            window.addEventListener('kestrovane:answer', (e) => {
              if (window.__e2eDrags.includes(JSON.parse(e.detail).id)) window.__e2eDragAnswers++;
            });
            document.addEventListener('mousemove', (e) => window.__e2eMoves.push([e.clientX, e.clientY]), true);""")

        def drag_answered(count):
            wait_until(lambda: self.session.execute('return window.__e2eDragAnswers;') == count,
                       'the drag request to be answered')

        # A press that has ended before the page asks for the drag moves nothing.
        self.pointer_click(grip)
        drag_answered(1)
        end = (grip[0] + 80, grip[1] + 60)
        self.x11.glide_pointer(grip, end)
        # Until the page has seen the pointer get there (the page fills the
        # window), or the window has moved.
        wait_until(lambda: self.session.execute('return window.__e2eMoves;')[-1:] == [[end[0] - x, end[1] - y]]
                   or self.x11.geometry(window)[:2] != (x, y), 'the page to see the pointer')
        self.assertEqual(self.x11.geometry(window)[:2], (x, y))

        # Pressed and held: the window follows the pointer until the release.
        # Elsewhere on the bar: a second press where the first was could be a
        # double click, which maximizes.
        grip = (x + 500, y + 18)
        self.x11.move_pointer(*grip)
        self.x11.press()
        drag_answered(2)
        # The window manager has the pointer once the window follows a first step.
        steps = itertools.count()
        wait_until(lambda: self.x11.move_pointer(grip[0] + next(steps) % 2 + 1, grip[1] + 1)
                   or self.x11.geometry(window)[:2] != (x, y), 'the window manager to move the window')
        self.x11.glide_pointer((grip[0] + 1, grip[1] + 1), (grip[0] + 100, grip[1] + 120))
        self.x11.release()
        wait_until(lambda: self.x11.geometry(window)[:2] == (x + 100, y + 120), 'the window to follow the pointer')
