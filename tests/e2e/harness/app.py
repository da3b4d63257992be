"""The application under test: a virtual display with a window manager,
WebKitWebDriver, and the built application started through a WebDriver
session, with every folder it uses in a fresh temporary directory.

Environment: KESTROVANE_E2E_APP (the end-to-end build of the application: the
only one WebDriver may drive, and which also takes service addresses such as
KESTROVANE_SIGNIN_BASE from the environment), KESTROVANE_SCREENSHOTS (where
screenshots go; default: a temporary folder). KESTROVANE_APP, the product,
refuses automation; tests start it without WebDriver.
"""

import json
import os
import shutil
import stat
import tempfile
import time
import unittest

from . import clicks, processes
from .display import VirtualDisplay
from .pages import PageServer
from .webdriver import Driver, WebDriverError
from .x11 import X11

TITLE = 'Kestrovane'
OWN_ORIGIN = 'app://localhost'

# The cursor theme's names for "busy", and no name at all: each picture of an
# animated busy cursor bears none (the theme's plain cursors are named).
_BUSY_CURSORS = {'', 'progress', 'left_ptr_watch', 'watch', 'wait'}

# Runs a command through the bridge and reports its outcome as data.
_INVOKE = """
const [name, args, done] = arguments;
const call = args === null ? window.__KESTROVANE__.invoke(name) : window.__KESTROVANE__.invoke(name, args);
call.then((value) => done({ok: true, value: value === undefined ? null : value}),
          (error) => done({ok: false, error: String(error)}));
"""


class AppTestCase(unittest.TestCase):
    """One application per test class, shared by its tests; `restart_app()`
    ends it and starts it again with the same folders."""

    # Added to the application's environment (e.g. service bases).
    app_environment = {}

    @classmethod
    def setUpClass(cls):
        cls.app_binary = os.environ['KESTROVANE_E2E_APP']
        cls.root = tempfile.mkdtemp(prefix='kestrovane-e2e-')
        cls.screenshots = os.environ.get('KESTROVANE_SCREENSHOTS') or os.path.join(cls.root, 'screenshots')
        os.makedirs(cls.screenshots, exist_ok=True)
        cls.opened_log = os.path.join(cls.root, 'opened-addresses.log')
        cls.app_log_path = os.path.join(cls.root, 'application.log')
        cls.display = cls.x11 = cls.driver = cls.session = cls.pages = None
        try:
            cls.display = VirtualDisplay()
            cls.x11 = X11(cls.display.name)
            cls.display.start_window_manager(cls.x11)
            cls.env = cls._environment()
            cls.driver = Driver(cls.env, cls.app_log_path)
            cls.pages = PageServer()
            cls.start_app()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.session:
            cls.session.delete()
            cls.session = None
        for part in (cls.pages, cls.driver, cls.x11, cls.display):
            if part:
                part.close()
        shutil.rmtree(cls.root, ignore_errors=True)

    def tearDown(self):
        """The next test finds the display as this one found it: no menu or
        list still open, the pointer off the window (nothing stays hovered),
        and the main window holding the keyboard."""
        self.x11.move_pointer(0, 0)
        processes.wait_until(lambda: not self.x11.menus(), 'every menu and list to close')
        if self.session is not None:
            self.focus_main_window()

    @classmethod
    def _environment(cls):
        folders = {name: os.path.join(cls.root, name) for name in ('config', 'data', 'cache', 'appdata', 'runtime')}
        for folder in folders.values():
            os.makedirs(folder, mode=0o700, exist_ok=True)
        cls.config_home = folders['config']
        cls.appdata = folders['appdata']
        cls._install_address_recorder(folders['config'], folders['data'])
        env = dict(os.environ)
        for name in ('WEBKIT_INSPECTOR_SERVER', 'WEBKIT_INSPECTOR_HTTP_SERVER', 'DBUS_SESSION_BUS_ADDRESS'):
            env.pop(name, None)
        env.update({
            'DISPLAY': cls.display.name,
            'GSETTINGS_BACKEND': 'memory',
            'NO_AT_BRIDGE': '1',
            'GTK_A11Y': 'none',
            'KESTROVANE_AUTOMATION': '1',
            'XDG_CONFIG_HOME': folders['config'],
            'XDG_DATA_HOME': folders['data'],
            'XDG_CACHE_HOME': folders['cache'],
            'XDG_RUNTIME_DIR': folders['runtime'],
            'APPDATA': folders['appdata'],
            # GTK and fontconfig keep caches for the life of the process.
            'ASAN_OPTIONS': 'detect_leaks=0:abort_on_error=0',
        })
        env.update(cls.app_environment)
        return env

    @classmethod
    def _install_address_recorder(cls, config, data):
        """The desktop's default handler for web, mail and phone addresses:
        a script that writes each address it is given to opened_log."""
        recorder = os.path.join(cls.root, 'record-address.sh')
        with open(recorder, 'w') as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{cls.opened_log}"\n')
        os.chmod(recorder, stat.S_IRWXU)
        schemes = ('http', 'https', 'mailto', 'tel')
        os.makedirs(os.path.join(data, 'applications'), exist_ok=True)
        with open(os.path.join(data, 'applications', 'kestrovane-test-browser.desktop'), 'w') as f:
            f.write('[Desktop Entry]\nType=Application\nName=Address recorder\n'
                    f'Exec={recorder} %u\nMimeType=' + ''.join(f'x-scheme-handler/{s};' for s in schemes) + '\n')
        with open(os.path.join(config, 'mimeapps.list'), 'w') as f:
            f.write('[Default Applications]\n' + ''.join(
                f'x-scheme-handler/{s}=kestrovane-test-browser.desktop\n' for s in schemes))

    # The application.

    @classmethod
    def start_app(cls):
        cls.session = cls.driver.new_session(cls.app_binary)
        cls.wait_for_front_end()

    @classmethod
    def stop_app(cls):
        """Closes the main window the way the title bar does, and waits for the window to go."""
        if cls.session:
            # A moment after the script has answered: the page goes with the window.
            # On a loaded machine the answer can come after the page has gone;
            # then the driver reports an error, and the closing window decides.
            try:
                cls.session.execute('setTimeout(() => window.__KESTROVANE__.shell.close(), 200);')
            except WebDriverError:
                pass
            processes.wait_until(lambda: cls.x11.find_window(TITLE) is None, 'the main window to close')
            cls.session.delete()
            cls.session = None

    @classmethod
    def restart_app(cls):
        cls.stop_app()
        cls.start_app()

    @classmethod
    def wait_for_front_end(cls):
        """The entry page has loaded and the front end has drawn its frame."""
        processes.wait_until(
            lambda: cls.session.execute(
                "return document.readyState === 'complete' && location.origin === arguments[0] && "
                "!!document.querySelector('#root > *');", OWN_ORIGIN), 'the front end to draw')

    @classmethod
    def reload(cls):
        """Loads the page again and waits until the new one has drawn (never
        mistaking the old page for it)."""
        cls.session.execute('window.__e2eOldPage = true;')
        cls.session.refresh()
        processes.wait_until(lambda: cls.session.execute('return window.__e2eOldPage === undefined;'),
                             'the page to load again')
        cls.wait_for_front_end()

    def fresh_game_with_fabric(self):
        """An empty game directory with a Fabric loader installed, so no
        banner changes the page area; answers its path."""
        game = os.path.join(self.appdata, '.minecraft')
        shutil.rmtree(game, ignore_errors=True)
        os.makedirs(os.path.join(game, 'versions', 'fabric-loader-0.16.10-1.21.4'))
        return game

    def show_own_page(self):
        """The application's own entry page, unless it shows already."""
        if not self.session.url.startswith(OWN_ORIGIN):
            self.session.navigate(f'{OWN_ORIGIN}/index.html')
            self.wait_for_front_end()

    def focus_dialog(self, dialog):
        """The dialog (a window, or the title of one), once it has the
        keyboard's focus and is done with what it does as it opens."""
        if isinstance(dialog, str):
            title = dialog
            dialog = processes.wait_until(lambda: self.x11.find_window(title), f'the dialog {title}')
        self.focus_window(dialog)
        # A file chooser loads its folder as it opens, and shows GTK's busy
        # cursor meanwhile. Closed while the load runs, GTK's own chooser can
        # still finish it into the list it has let go of, and complains on
        # standard error; closed before the load starts, it cancels it.
        x, y, _, height = self.x11.geometry(dialog)
        self.x11.move_pointer(x + 40, y + height - 40)  # inside, where no field sets a cursor of its own
        processes.wait_until(lambda: self.x11.cursor_name() not in _BUSY_CURSORS, 'the dialog to be done loading')
        return dialog

    def focus_window(self, window):
        """Gives the window the keyboard's focus; answers it once the keys go to it."""
        # The window manager focuses a window only once it shows it.
        processes.wait_until(lambda: self.x11.viewable(window), 'the window to show')
        self.x11.activate(window)
        processes.wait_until(lambda: self.x11.active_window() == window, 'the window manager to focus the window')
        processes.wait_until(lambda: self.x11.has_input_focus(window), 'the keyboard to go to the window')
        return window

    def focus_main_window(self):
        """Gives the main window the keyboard; answers it once the window
        manager, the X server and the page all say it has it (the page hears
        of it from GTK, once GTK has taken the focus in)."""
        window = self.focus_window(self.main_window())
        processes.wait_until(lambda: self.session.execute('return document.hasFocus();'),
                             'the page to have the keyboard')
        return window

    def restore_main_window(self):
        """Brings the main window back after a minimize asked for just now,
        once the window manager has minimized it (an activation that came
        first would be undone by it), and gives it the keyboard again."""
        window = self.main_window()
        processes.wait_until(lambda: 'HIDDEN' in self.x11.state(window), 'the window to be minimized')
        self.x11.activate(window)
        processes.wait_until(lambda: 'HIDDEN' not in self.x11.state(window), 'the window to come back')
        return self.focus_main_window()

    def invoke(self, name, args=None):
        """Calls the bridge's invoke in the current page: {'ok': True, 'value': v}
        or {'ok': False, 'error': text}."""
        return self.session.execute_async(_INVOKE, name, args)

    def main_window(self):
        return processes.wait_until(lambda: self.x11.find_window(TITLE), 'the main window')

    def resize(self, width, height):
        """Gives the main window this size; answers once the page has taken it and settled."""
        window = self.main_window()
        self.session.set_window_rect(width=width, height=height)
        processes.wait_until(lambda: self.x11.geometry(window)[2:] == (width, height),
                             f'the window at {width}x{height}')
        processes.wait_until(lambda: self.session.execute('return [innerWidth, innerHeight];') == [width, height],
                             f'the page at {width}x{height}')
        self.session.settle()

    def screen_rect(self, css):
        """(left, top, right, bottom) of the first element matching `css` once
        the page has settled, in screen coordinates (the web view fills the
        undecorated main window)."""
        self.session.settle(css)
        return self._screen_rect_now(css)

    def _screen_rect_now(self, css):
        left, top, right, bottom = self.session.rect(css)
        x, y, _, _ = self.x11.geometry(self.main_window())
        return x + left, y + top, x + right, y + bottom

    def screen_point(self, css):
        """The centre of the first element matching `css`, scrolled into view,
        on the screen once the page has settled, for the real pointer."""
        self.session.execute("document.querySelector(arguments[0]).scrollIntoView("
                             "{block: 'center', inline: 'center', behavior: 'instant'});", css)
        return clicks.centre(self.screen_rect(css))

    def pointer_click(self, target, button=1, hold=0, covered=False, at=None):
        """A click of the real pointer's `button` (1 the left, 3 the right),
        held down `hold` seconds at least, as clicks.click makes it. `target`
        is a CSS selector, for the centre of the first element matching it
        (or the point that `at` picks from its screen rect, as screen_rect
        gives it), or a point (x, y) on the screen, for a spot that no element
        of the page names: the window's menu bar, or an empty part of the
        title bar."""
        css = target if isinstance(target, str) else None

        def place():
            return tuple(target) if css is None else (at or clicks.centre)(self._screen_rect_now(css))

        def press(seconds):
            self.x11.press(button)
            time.sleep(seconds)
            self.x11.release(button)

        clicks.click(self.session, css, place, lambda point: self.x11.move_pointer(*point), press,
                     hold=hold, covered=covered)

    def save_screenshot(self, name):
        # The web view hands over its last drawn frame: let the page settle and draw it first.
        self.session.settle()
        path = os.path.join(self.screenshots, name)
        self.session.screenshot(path)
        return path

    def app_log(self):
        with open(self.app_log_path, 'rb') as f:
            return f.read().decode('utf-8', 'replace')

    def opened_addresses(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return f.read().splitlines()

    def set_storage(self, items):
        self.session.execute('for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);', items)

    def dumps(self, value):
        return json.dumps(value, indent=1)
