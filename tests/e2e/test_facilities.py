"""Every shell-facility operation the main window's capability grants, called
from the main window's page; the answers that matter checked against the
real window, the display and the files; and a page of the application's own
origin in a second window, which may call nothing."""

import json
import os
import struct
import zlib

from harness.app import OWN_ORIGIN, AppTestCase
from harness.display import SCREEN
from harness.pages import PageServer
from harness.processes import wait_until

ACL = 'Command {} not allowed by ACL'

# A call that answers later (a dialog): its outcome lands in window.__e2eAnswers[key].
_START = """
const [key, name, args] = arguments;
window.__e2eAnswers = window.__e2eAnswers || {};
window.__e2eAnswers[key] = null;
window.__KESTROVANE__.invoke(name, args).then(
  (value) => { window.__e2eAnswers[key] = {ok: true, value: value === undefined ? null : value}; },
  (error) => { window.__e2eAnswers[key] = {ok: false, error: String(error)}; });
"""

# A listener that keeps what it is called with in window.__e2eEvents; answers its callback id.
_CALLBACK = """
window.__e2eEvents = window.__e2eEvents || [];
return window.__KESTROVANE__.registerCallback((event) => window.__e2eEvents.push(event));
"""

# What the page hears of the probe's shortcut (Ctrl+Shift+P): its key, unless a shortcut took it, and
# the release of Control, which comes after it either way.
_PROBE_KEYS = """
window.__e2eProbe = {heard: 0, done: 0};
document.addEventListener('keydown', (e) => { if (e.code === 'KeyP') window.__e2eProbe.heard++; }, true);
document.addEventListener('keyup', (e) => { if (e.key === 'Control') window.__e2eProbe.done++; }, true);
"""

# A menu items' callback that keeps the ids it is called with in window.__e2eClicks; answers its id.
_CLICKS = """
window.__e2eClicks = [];
return window.__KESTROVANE__.registerCallback((id) => window.__e2eClicks.push(id));
"""


def _png(width, height, depth, colour, packed_rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0)) +
            chunk(b'IDAT', packed_rows) + chunk(b'IEND', b''))


def png(width, height, rgba):
    """A PNG of RGBA pixels."""
    rows = b''.join(b'\0' + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    return _png(width, height, 8, 6, zlib.compress(rows))


def black_png(width, height):
    """A black PNG of one bit a pixel: small however large its sides, so a
    picture of any size is made at once."""
    packer = zlib.compressobj(9)
    row = bytes(1 + (width + 7) // 8)
    return _png(width, height, 1, 0, b''.join(packer.compress(row) for _ in range(height)) + packer.flush())


def granted():
    """The operations the build resolved the capability to; the file system's
    scope entries name no operation."""
    resolved = os.path.join(os.path.dirname(os.environ['KESTROVANE_E2E_APP']), 'generated', 'config', 'capability.json')
    with open(resolved) as f:
        allow = json.load(f)['allow']
    return {f'{facility}.{op}' for facility, ops in allow.items() for op in ops if not op.startswith('scope-')}


class Facilities(AppTestCase):
    def setUp(self):
        if self.session.url != f'{OWN_ORIGIN}/index.html':
            self.session.navigate(f'{OWN_ORIGIN}/index.html')
            self.wait_for_front_end()

    def ok(self, name, args=None):
        outcome = self.invoke(name, args or {})
        self.assertTrue(outcome['ok'], f'{name}: {outcome}')
        return outcome['value']

    def start(self, key, name, args):
        self.session.execute(_START, key, name, args)

    def answer(self, key):
        return wait_until(lambda: self.session.execute('return window.__e2eAnswers[arguments[0]];', key),
                          f'the answer of {key}')

    def clicks(self):
        return self.session.execute('return window.__e2eClicks;')

    def wait_for_popup(self, shown):
        """Waits for a menu window besides those in `shown`: a popped-up menu
        has the keyboard once it shows."""
        return wait_until(lambda: self.x11.popups() - shown, 'the popped-up menu to show')

    def bar_height(self):
        """How much of the main window the page lacks: the menu bar's height, or 0."""
        return self.x11.geometry(self.main_window())[3] - self.session.execute('return innerHeight;')

    def wait_for_menu_bar(self, shown=True):
        """Waits until a menu bar shows above the page, or (`shown` False) until
        none does and the page has the whole window again; answers its height."""
        if shown:
            return wait_until(self.bar_height, 'the menu bar above the page')
        wait_until(lambda: self.bar_height() == 0, 'the menu bar to go')
        return 0

    def show_window_menu(self, rid):
        """Sets the menu as the main window's menu and gives the window the
        keyboard; answers the height of the bar above the page."""
        self.ok('menu.set_as_window_menu', {'rid': rid})
        height = self.wait_for_menu_bar()
        self.focus_main_window()
        return height

    def probe_item(self):
        """An item whose shortcut does nothing, for wait_for_shortcuts; answers its id."""
        return self.ok('menu.new', {'kind': 'item', 'text': 'Probe', 'accelerator': 'CmdOrCtrl+Shift+P'})['rid']

    def wait_for_shortcuts(self):
        """Waits until GTK has taken in the shortcuts of the window's menu as
        it was last changed, with the probe item among the new items. GTK
        reads a window's shortcuts afresh only once its event loop is next
        idle (a busy page can hold that off), and a shortcut pressed before
        then reaches the page as a plain key. So the probe's shortcut is
        pressed until the page no longer hears it."""
        self.session.execute(_PROBE_KEYS)

        def taken():
            heard, done = self.session.execute('return [window.__e2eProbe.heard, window.__e2eProbe.done];')
            self.x11.key('p', ('Control_L', 'Shift_L'))
            wait_until(lambda: self.session.execute('return window.__e2eProbe.done;') > done, 'the probe to be handled')
            return self.session.execute('return window.__e2eProbe.heard;') == heard
        wait_until(taken, "the window menu's shortcuts to be taken in")

    def close_window_menu(self, rid):
        """Closes the window's menu; answers once its bar has gone and the
        page has the whole window again."""
        self.ok('resources.close', {'rid': rid})
        self.wait_for_menu_bar(shown=False)

    def test_every_granted_operation_runs(self):
        picture = [200, 30, 40, 255] * 4
        picture_file = os.path.join(self.root, 'icon.png')
        with open(picture_file, 'wb') as f:
            f.write(png(2, 2, picture))
        outside = os.path.join(self.root, 'notes.txt')
        with open(outside, 'w') as f:
            f.write('one\ntwo\n')
        handler = self.session.execute(_CALLBACK)
        made = {}

        def rid(key):
            return lambda: made[key]['rid'] if isinstance(made[key], dict) else made[key]

        # In an order where each call finds what it needs; args may be made late.
        calls = [
            ('app.version', {}), ('app.name', {}), ('app.shell_version', {}), ('app.identifier', {}),
            ('app.bundle_type', {}), ('app.register_listener', {'event': 'backButton', 'handler': handler}),
            ('app.remove_listener', {'event': 'backButton', 'handler': handler}),
            ('app.supports_multiple_windows', {}),
            ('event.listen', {'event': 'e2e-table', 'handler': handler}),
            ('event.emit', {'event': 'e2e-table', 'payload': 1}),
            ('event.emit_to', {'target': 'main', 'event': 'e2e-table', 'payload': 2}),
            ('event.unlisten', lambda: {'event': 'e2e-table', 'eventId': made['event.listen']}),
            ('image.new', {'rgba': picture, 'width': 2, 'height': 2}),
            ('image.from_bytes', {'bytes': list(png(2, 2, picture))}),
            ('image.from_path', {'path': picture_file}),
            ('image.rgba', lambda: {'rid': made['image.from_path']}),
            ('image.size', lambda: {'rid': made['image.from_bytes']}),
            ('menu.new', {'kind': 'menu', 'id': 'table'}),
            ('menu.create_default', {}),
            ('menu.append', lambda: {'rid': rid('menu.new')(), 'items': [made['item']['rid']]}),
            ('menu.prepend', lambda: {'rid': rid('menu.new')(), 'items': [made['check']['rid']]}),
            ('menu.insert', lambda: {'rid': rid('menu.new')(), 'items': [made['icon']['rid']], 'position': 1}),
            ('menu.items', lambda: {'rid': rid('menu.new')()}),
            ('menu.get', lambda: {'rid': rid('menu.new')(), 'id': 'table-item'}),
            ('menu.remove', lambda: {'rid': rid('menu.new')(), 'item': made['icon']['rid']}),
            ('menu.remove_at', lambda: {'rid': rid('menu.new')(), 'position': 0}),
            ('menu.text', lambda: {'rid': made['item']['rid']}),
            ('menu.set_text', lambda: {'rid': made['item']['rid'], 'text': 'Renamed'}),
            ('menu.is_enabled', lambda: {'rid': made['item']['rid']}),
            ('menu.set_enabled', lambda: {'rid': made['item']['rid'], 'enabled': False}),
            ('menu.set_accelerator', lambda: {'rid': made['item']['rid'], 'accelerator': 'CmdOrCtrl+Shift+R'}),
            ('menu.is_checked', lambda: {'rid': made['check']['rid']}),
            ('menu.set_checked', lambda: {'rid': made['check']['rid'], 'checked': True}),
            ('menu.set_icon', lambda: {'rid': made['icon']['rid'], 'icon': made['image.new']}),
            ('menu.popup', lambda: {'rid': rid('menu.new')(), 'at': {'x': 40, 'y': 40}}),
            ('menu.set_as_window_menu', lambda: {'rid': rid('menu.create_default')()}),
            ('menu.set_as_app_menu', lambda: {'rid': rid('menu.new')()}),
            ('menu.set_as_windows_menu_for_macos_app', lambda: {'rid': rid('menu.new')()}),
            ('menu.set_as_help_menu_for_macos_app', lambda: {'rid': rid('menu.new')()}),
            ('path.resolve_directory', {'directory': 'appData', 'path': 'logs'}),
            ('path.resolve', {'paths': ['/a', 'b', '../c']}),
            ('path.normalize', {'path': '/a//b/./c/..'}),
            ('path.join', {'paths': ['/a', 'b', '../c.txt']}),
            ('path.dirname', {'path': '/a/b/c.txt'}),
            ('path.extname', {'path': '/a/b/c.txt'}),
            ('path.basename', {'path': '/a/b/c.txt', 'ext': '.txt'}),
            ('path.is_absolute', {'path': 'a/b'}),
            ('tray.new', lambda: {'id': 'e2e-tray', 'icon': made['image.new'], 'menu': rid('menu.new')(),
                                  'tooltip': 'Kestrovane'}),
            ('tray.get_by_id', {'id': 'e2e-tray'}),
            ('tray.set_icon', lambda: {'rid': rid('tray.new')(), 'icon': made['image.from_bytes']}),
            ('tray.set_menu', lambda: {'rid': rid('tray.new')(), 'menu': None}),
            ('tray.set_tooltip', lambda: {'rid': rid('tray.new')(), 'tooltip': 'Mods'}),
            ('tray.set_title', lambda: {'rid': rid('tray.new')(), 'title': 'Kestrovane'}),
            ('tray.set_visible', lambda: {'rid': rid('tray.new')(), 'visible': False}),
            ('tray.set_temp_dir_path', lambda: {'rid': rid('tray.new')(), 'path': self.root}),
            ('tray.set_icon_as_template', lambda: {'rid': rid('tray.new')(), 'asTemplate': True}),
            ('tray.set_icon_with_template_flag', lambda: {'rid': rid('tray.new')(), 'icon': made['image.new'],
                                                          'asTemplate': False}),
            ('tray.set_show_menu_on_left_click', lambda: {'rid': rid('tray.new')(), 'onLeft': False}),
            ('tray.remove_by_id', {'id': 'e2e-tray'}),
            ('resources.close', lambda: {'rid': rid('menu.create_default')()}),
            ('webview.get_all_webviews', {}), ('webview.webview_position', {}), ('webview.webview_size', {}),
            ('webview.toggle_devtools', {}),
        ] + [(f'window.{op}', {}) for op in (
            'get_all_windows', 'scale_factor', 'inner_position', 'outer_position', 'inner_size', 'outer_size',
            'is_fullscreen', 'is_minimized', 'is_maximized', 'is_focused', 'is_decorated', 'is_resizable',
            'is_maximizable', 'is_minimizable', 'is_closable', 'is_visible', 'is_enabled', 'title',
            'current_monitor', 'primary_monitor', 'available_monitors', 'cursor_position', 'theme',
            'is_always_on_top', 'activity_name', 'scene_identifier', 'start_dragging')] + [
            ('window.monitor_from_point', {'x': 10, 'y': 10}),
            ('window.toggle_maximize', {}), ('window.internal_toggle_maximize', {}), ('window.minimize', {}),
            ('opener.open', {'url': 'https://example.org/facilities'}),
        ] + [(f'fs.{op}', {'path': outside}) for op in (
            'exists', 'mkdir', 'read_dir', 'read_file', 'read_text_file', 'read_text_file_lines')] + [
            ('fs.read_text_file_lines_next', {'rid': 4000000000}),
        ]
        # Items for the menu calls, made first.
        for key, args in (('item', {'kind': 'item', 'id': 'table-item', 'text': 'Item'}),
                          ('check', {'kind': 'check', 'text': 'Check'}),
                          ('icon', {'kind': 'icon', 'text': 'Icon'})):
            made[key] = self.ok('menu.new', args)

        outcomes = {}
        for name, args in calls:
            shown = self.x11.popups()
            outcome = self.invoke(name, args() if callable(args) else args)
            outcomes[name] = outcome
            if outcome['ok']:
                made[name] = outcome['value']
            # What a call sets going has landed before the next call reads the window or presses a key.
            if name == 'menu.popup':
                self.wait_for_popup(shown)
                self.x11.key('Escape')
                wait_until(lambda: not self.x11.popups() - shown, 'the popped-up menu to close')
            if name == 'menu.set_as_window_menu':
                self.wait_for_menu_bar()
            if name == 'resources.close':  # the window's menu: the web view takes the whole window again
                self.wait_for_menu_bar(shown=False)
            if name == 'webview.toggle_devtools':
                self.assertEqual(self.invoke(name, {}), {'ok': True, 'value': False})
            if name in ('window.toggle_maximize', 'window.internal_toggle_maximize'):
                # Each toggles what GTK knows of the window: the one before must have landed.
                maximized = name == 'window.toggle_maximize'
                wait_until(lambda: self.ok('window.is_maximized') is maximized, f'{name} to land')
            if name == 'window.minimize':
                self.restore_main_window()

        # The three dialogs, answered on the display.
        for name, args, key in (('dialog.message', {'title': 'Table message', 'message': 'm'}, 'Return'),
                                ('dialog.open', {'title': 'Table open'}, 'Escape'),
                                ('dialog.save', {'title': 'Table save'}, 'Escape')):
            self.start(name, name, args)
            self.focus_dialog(args['title'])
            self.x11.key(key)
            outcomes[name] = self.answer(name)

        scope = f'The path {outside} is outside the file-system scope'
        for name, outcome in outcomes.items():
            with self.subTest(name=name):
                if name.startswith('fs.') and name != 'fs.read_text_file_lines_next':
                    self.assertEqual(outcome, {'ok': False, 'error': scope})
                elif name == 'fs.read_text_file_lines_next':
                    self.assertEqual(outcome, {'ok': False, 'error': 'There is no line reader with id 4000000000'})
                else:
                    self.assertTrue(outcome['ok'], outcome)
        # window.close ends the application: last, below.
        self.assertEqual(granted() - set(outcomes), {'window.close'})

        values = {name: outcome.get('value') for name, outcome in outcomes.items()}
        self.assertEqual(values['app.version'], '0.1.0')
        self.assertEqual(values['app.name'], 'Kestrovane')
        self.assertEqual(values['app.identifier'], 'com.kestrovane.app')
        self.assertEqual(values['image.rgba'], picture)
        self.assertEqual(values['image.size'], {'width': 2, 'height': 2})
        self.assertEqual(values['path.resolve_directory'],
                         os.path.join(self.root, 'data', 'com.kestrovane.app', 'logs'))
        self.assertEqual(values['path.resolve'], '/a/c')
        self.assertEqual(values['path.normalize'], '/a/b')
        self.assertEqual(values['path.join'], '/a/c.txt')
        self.assertEqual([values['path.dirname'], values['path.extname'], values['path.basename']],
                         ['/a/b', 'txt', 'c'])
        self.assertIs(values['path.is_absolute'], False)
        # Xvfb shows no tray: the icon is kept and answers its state.
        tray = values['tray.get_by_id']
        self.assertEqual((tray['id'], tray['tooltip'], tray['visible'], tray['shown']),
                         ('e2e-tray', 'Kestrovane', True, False))
        for name in ('app.register_listener', 'app.remove_listener', 'menu.set_as_app_menu',
                     'menu.set_as_windows_menu_for_macos_app', 'menu.set_as_help_menu_for_macos_app',
                     'tray.set_temp_dir_path', 'tray.set_icon_as_template', 'window.activity_name',
                     'window.scene_identifier'):
            with self.subTest(ignored=name):
                self.assertIs(values[name]['ignored'], True)
        self.assertEqual(values['window.get_all_windows'], ['main'])
        self.assertEqual(values['window.title'], 'Kestrovane')
        self.assertEqual(values['window.theme'], 'dark')
        self.assertIs(values['window.is_decorated'], False)
        self.assertEqual(values['window.available_monitors'][0]['size'], {'width': SCREEN[0], 'height': SCREEN[1]})
        self.assertEqual(values['webview.get_all_webviews'], [{'label': 'main', 'windowLabel': 'main'}])
        self.assertEqual(values['webview.webview_size'], values['window.inner_size'])
        self.assertEqual(values['dialog.message'], True)
        self.assertIsNone(values['dialog.save'])
        wait_until(lambda: 'https://example.org/facilities' in self.opened_addresses(), 'the address to open')
        # The listener heard both events before it stopped listening.
        self.assertEqual([(e['event'], e['payload']) for e in self.session.execute('return window.__e2eEvents;')
                          if e['event'] == 'e2e-table'], [('e2e-table', 1), ('e2e-table', 2)])

        # Last: closing the window ends the application; a new one serves the other tests.
        # (A moment after the script has answered: the page goes with the window.)
        self.session.execute("setTimeout(() => window.__KESTROVANE__.invoke('window.close'), 200);")
        wait_until(lambda: self.x11.find_window('Kestrovane') is None, 'the main window to close')
        self.session.delete()
        type(self).session = None
        type(self).start_app()

    def test_window_queries_read_the_window_after_a_resize_and_a_maximize(self):
        window = self.main_window()
        try:
            self.resize(1000, 650)
            wait_until(lambda: self.ok('window.inner_size') == {'width': 1000, 'height': 650},
                       'the new size to be answered')
            x, y, _, _ = self.x11.geometry(window)
            self.assertEqual(self.ok('window.inner_position'), {'x': x, 'y': y})
            self.assertEqual(self.ok('window.outer_size'), {'width': 1000, 'height': 650})  # no frame
            self.assertIs(self.ok('window.is_maximized'), False)

            self.ok('window.toggle_maximize')
            wait_until(lambda: self.x11.geometry(window) == (0, 0, *SCREEN), 'the window to fill the screen')
            wait_until(lambda: self.ok('window.is_maximized'), 'the maximize to be answered')
            # GTK hears of the new state, the new size and the web view's new
            # allocation one after another (the last a frame later): each is
            # waited for, and must come to the screen's.
            filled = {'window.inner_size': {'width': SCREEN[0], 'height': SCREEN[1]},
                      'window.inner_position': {'x': 0, 'y': 0},
                      'webview.webview_size': {'width': SCREEN[0], 'height': SCREEN[1]}}
            for name, expected in filled.items():
                wait_until(lambda: self.ok(name) == expected, f'{name} to answer {expected}')
            self.ok('window.toggle_maximize')
            wait_until(lambda: not self.ok('window.is_maximized'), 'the restore to be answered')
            self.ok('window.minimize')
            wait_until(lambda: self.ok('window.is_minimized'), 'the minimize to be answered')
            self.restore_main_window()
            wait_until(lambda: not self.ok('window.is_minimized'), 'the window to come back')
        finally:
            self.resize(1100, 700)

    def test_the_save_dialog_answers_the_chosen_path(self):
        folder = os.path.join(self.root, 'exports')
        os.makedirs(folder, exist_ok=True)
        self.start('save', 'dialog.save', {'title': 'Export the list', 'defaultPath': os.path.join(folder, 'mods.txt'),
                                           'filters': [{'name': 'Text', 'extensions': ['txt']}]})
        self.focus_dialog('Export the list')
        self.x11.key('Return')  # the suggested name, in the suggested folder
        self.assertEqual(self.answer('save'), {'ok': True, 'value': os.path.join(folder, 'mods.txt')})
        self.assertFalse(os.path.exists(os.path.join(folder, 'mods.txt')))  # choosing writes nothing

        self.assertEqual(self.invoke('dialog.save', {'filters': 'txt'}), {'ok': False, 'error': (
            'invalid dialog options: invalid type: string "txt", expected a sequence')})

    def test_pictures_larger_than_an_image_may_be_are_refused(self):
        huge = os.path.join(self.root, 'huge.png')
        with open(huge, 'wb') as f:
            f.write(black_png(30000, 30000))
        pipe = os.path.join(self.root, 'pipe.png')
        os.mkfifo(pipe)
        text = os.path.join(self.root, 'notes.png')
        with open(text, 'w') as f:
            f.write('not a picture')
        too_large = '{} is {} by {} pixels; an image is at most 16384 pixels wide and high'
        cases = [
            ('image.from_path', {'path': huge}, too_large.format(f'The picture {huge}', 30000, 30000)),
            ('image.from_bytes', {'bytes': list(black_png(30000, 30000))},
             too_large.format('The picture', 30000, 30000)),
            ('image.from_bytes', {'bytes': list(black_png(16385, 1))}, too_large.format('The picture', 16385, 1)),
            ('image.from_bytes', {'bytes': list(black_png(1, 16385))}, too_large.format('The picture', 1, 16385)),
            # Read at once, not waited on: a pipe would hold up the event loop for good.
            ('image.from_path', {'path': pipe}, f'{pipe} is not a regular file'),
            ('image.from_path', {'path': os.path.join(self.root, 'none.png')},
             f'There is no picture file {os.path.join(self.root, "none.png")}'),
        ]
        for name, args, error in cases:
            with self.subTest(name=name, error=error):
                self.assertEqual(self.invoke(name, args), {'ok': False, 'error': error})
        refused = self.invoke('image.from_path', {'path': text})
        self.assertTrue(refused['error'].startswith(f'{text} is not a picture: '), refused)

        # The largest side an image may have decodes, with every pixel.
        widest = self.ok('image.from_bytes', {'bytes': list(black_png(16384, 1))})
        self.assertEqual(self.ok('image.size', {'rid': widest}), {'width': 16384, 'height': 1})
        self.assertEqual(self.ok('image.rgba', {'rid': widest}), [0, 0, 0, 255] * 16384)
        self.assertNotIn('CRITICAL', self.app_log())

    def test_an_emitted_event_reaches_the_listeners_of_its_name_and_target(self):
        self.session.execute('window.__e2eEvents = [];')
        self.session.execute_async("""
            const done = arguments[0];
            window.__KESTROVANE__.listen('e2e-mods-changed', (event) => window.__e2eEvents.push(event))
              .then((stop) => { window.__e2eStop = stop; done(); });""")
        handler = self.session.execute(_CALLBACK)
        other = self.ok('event.listen', {'event': 'e2e-other', 'handler': handler})

        self.ok('event.emit', {'event': 'e2e-mods-changed', 'payload': {'count': 3}})
        self.ok('event.emit_to', {'target': {'kind': 'Window', 'label': 'main'}, 'event': 'e2e-mods-changed'})
        events = wait_until(lambda: (lambda e: e if len(e) == 2 else None)(
            self.session.execute('return window.__e2eEvents;')), 'both events')
        self.assertEqual([(e['event'], e['payload']) for e in events],
                         [('e2e-mods-changed', {'count': 3}), ('e2e-mods-changed', None)])

        self.session.execute_async('window.__e2eStop().then(() => arguments[0]());')
        self.ok('event.unlisten', {'event': 'e2e-other', 'eventId': other})
        # A listener still there hears a last event: events reach the page in
        # the order they are emitted, so the two before it have come too, if at all.
        self.session.execute_async("""
            const done = arguments[0];
            window.__e2eMarks = [];
            window.__KESTROVANE__.listen('e2e-mark', (event) => window.__e2eMarks.push(event)).then((stop) => {
                window.__e2eMarkStop = stop;
                done();
              });""")
        self.ok('event.emit', {'event': 'e2e-mods-changed', 'payload': 'late'})
        self.ok('event.emit', {'event': 'e2e-other'})
        self.ok('event.emit', {'event': 'e2e-mark'})
        wait_until(lambda: self.session.execute('return window.__e2eMarks.length;') == 1, 'the last event')
        self.assertEqual(len(self.session.execute('return window.__e2eEvents;')), 2)
        self.session.execute_async('window.__e2eMarkStop().then(() => arguments[0]());')

        cases = [
            ('event.emit', {'event': 'bad name'},
             'event.emit: `event` may hold only letters, digits, `-`, `/`, `:` and `_`'),
            ('event.emit_to', {'target': 'nowhere', 'event': 'e2e'}, 'There is no window labelled `nowhere`'),
            ('event.listen', {'event': 'e2e'}, 'event.listen: `handler` is missing'),
        ]
        for name, args, text in cases:
            with self.subTest(name=name):
                self.assertEqual(self.invoke(name, args), {'ok': False, 'error': text})

    def test_a_menu_is_built_changed_shown_on_the_window_and_closed(self):
        open_item = self.ok('menu.new', {'kind': 'item', 'id': 'open', 'text': 'Open', 'accelerator': 'CmdOrCtrl+O'})
        files = self.ok('menu.new', {'kind': 'submenu', 'id': 'files', 'text': 'Files', 'items': [open_item['rid']]})
        bar = self.ok('menu.new', {'items': [files['rid']]})
        self.assertEqual(bar['id'], str(bar['rid']))
        self.ok('menu.set_text', {'rid': open_item['rid'], 'text': 'Open a mod'})
        self.ok('menu.set_enabled', {'rid': open_item['rid'], 'enabled': False})
        found = self.ok('menu.get', {'rid': bar['rid'], 'id': 'open'})
        self.assertEqual((found['rid'], found['text'], found['enabled'], found['accelerator']),
                         (open_item['rid'], 'Open a mod', False, 'CmdOrCtrl+O'))

        self.ok('menu.set_as_window_menu', {'rid': bar['rid']})
        self.wait_for_menu_bar()
        self.ok('resources.close', {'rid': bar['rid']})
        self.wait_for_menu_bar(shown=False)

        cases = [
            ('menu.items', {'rid': bar['rid']}, f'There is no menu with id {bar["rid"]}'),
            ('resources.close', {'rid': bar['rid']}, f'There is no resource with id {bar["rid"]}'),
            ('menu.append', {'rid': files['rid'], 'items': [files['rid']]},
             f'The submenu {files["rid"]} holds the menu it would go into'),
            ('menu.is_checked', {'rid': open_item['rid']}, f'The menu item {open_item["rid"]} is not a check item'),
            ('menu.set_accelerator', {'rid': open_item['rid'], 'accelerator': 'Hyper+'},
             'Invalid accelerator `Hyper+`: modifiers (CmdOrCtrl, Ctrl, Shift, Alt, Super) and one key joined by +'),
            ('menu.new', {'kind': 'button'}, 'menu.new: `kind` is one of menu, submenu, item, check, icon, separator'),
        ]
        for name, args, text in cases:
            with self.subTest(name=name):
                self.assertEqual(self.invoke(name, args), {'ok': False, 'error': text})
        self.assertEqual(self.ok('menu.text', {'rid': open_item['rid']}), 'Open a mod')  # items outlive their menu

    def test_a_click_on_a_menu_item_calls_the_page_with_its_id(self):
        action = self.session.execute(_CLICKS)
        refresh = self.ok('menu.new', {'kind': 'item', 'id': 'refresh', 'text': 'Refresh', 'action': action})
        bar = self.ok('menu.new', {'items': [refresh['rid']]})
        sort = self.ok('menu.new', {'kind': 'check', 'id': 'sort', 'text': 'Sort by name', 'action': action})
        popup = self.ok('menu.new', {'items': [sort['rid']]})
        try:
            bar_height = self.show_window_menu(bar['rid'])
            x, y, _, _ = self.x11.geometry(self.main_window())
            # Held past GTK's quick-click time: a quick first click only opens the bar.
            self.pointer_click((x + 20, y + bar_height // 2), hold=0.7)
            wait_until(lambda: self.clicks() == ['refresh'], 'the click on the menu bar')

            # Chosen with the keyboard in a popped-up menu: the check item has ticked when the page hears of it.
            shown = self.x11.popups()
            self.ok('menu.popup', {'rid': popup['rid'], 'at': {'x': 60, 'y': 120}})
            self.wait_for_popup(shown)
            self.x11.key('Down')
            self.x11.key('Return')
            wait_until(lambda: self.clicks() == ['refresh', 'sort'], 'the click in the popped-up menu')
            self.assertIs(self.ok('menu.is_checked', {'rid': sort['rid']}), True)
        finally:
            self.close_window_menu(bar['rid'])

        cases = [
            ({'kind': 'submenu', 'action': action}, 'menu.new: `action` is only for the kinds item, check and icon'),
            ({'kind': 'item', 'action': 'refresh'}, 'menu.new: `action` must be a resource id'),
        ]
        for args, text in cases:
            with self.subTest(args=args):
                self.assertEqual(self.invoke('menu.new', args), {'ok': False, 'error': text})

    def test_the_window_menu_binds_its_accelerators_until_it_goes(self):
        action = self.session.execute(_CLICKS)
        save = self.ok('menu.new', {'kind': 'item', 'id': 'save', 'text': 'Save the list',
                                    'accelerator': 'CmdOrCtrl+Shift+S', 'action': action})
        files = self.ok('menu.new', {'kind': 'submenu', 'text': 'Files', 'items': [save['rid']]})
        bar = self.ok('menu.new', {'items': [files['rid'], self.probe_item()]})
        try:
            self.show_window_menu(bar['rid'])
            self.wait_for_shortcuts()
            self.session.execute("""
                window.__e2eKeys = [];
                document.addEventListener('keydown', (e) => { if (e.key.length === 1) window.__e2eKeys.push(e.key); });""")
            self.x11.key('s', ('Control_L', 'Shift_L'))
            wait_until(lambda: self.clicks() == ['save'], 'the accelerator to fire its item')
            self.assertEqual(self.session.execute('return window.__e2eKeys;'), [])  # the menu took the key
        finally:
            self.close_window_menu(bar['rid'])
        self.x11.key('s', ('Control_L', 'Shift_L'))
        wait_until(lambda: self.session.execute('return window.__e2eKeys;'), 'the key to reach the page')
        self.assertEqual(self.clicks(), ['save'])

    def test_a_replaced_page_loses_its_listeners_and_menu_callbacks(self):
        old_listener = self.session.execute(_CALLBACK)
        self.ok('event.listen', {'event': 'e2e-reload', 'handler': old_listener})
        old_action = self.session.execute(_CLICKS)
        old = self.ok('menu.new', {'kind': 'item', 'id': 'old', 'text': 'Old', 'accelerator': 'CmdOrCtrl+Shift+R',
                                   'action': old_action})
        bar = self.ok('menu.new', {'items': [old['rid']]})
        try:
            self.show_window_menu(bar['rid'])
            self.reload()
            # Every callback the shell calls in the new page, whether the page knows it or not.
            self.session.execute("""
                window.__e2eCalls = [];
                window.addEventListener('kestrovane:callback',
                                        (e) => window.__e2eCalls.push(JSON.parse(e.detail).handler));""")
            action = self.session.execute(_CLICKS)
            fresh = self.ok('menu.new', {'kind': 'item', 'id': 'fresh', 'text': 'Fresh',
                                         'accelerator': 'CmdOrCtrl+Shift+T', 'action': action})
            self.ok('menu.append', {'rid': bar['rid'], 'items': [fresh['rid'], self.probe_item()]})
            self.focus_main_window()
            self.wait_for_shortcuts()
            self.x11.key('r', ('Control_L', 'Shift_L'))  # the old page's item
            self.x11.key('t', ('Control_L', 'Shift_L'))
            wait_until(lambda: self.clicks() == ['fresh'], "the new page's item")

            listener = self.session.execute(_CALLBACK)
            self.ok('event.listen', {'event': 'e2e-reload', 'handler': listener})
            self.ok('event.emit', {'event': 'e2e-reload'})
            wait_until(lambda: self.session.execute('return window.__e2eEvents;'), 'the new listener')
            self.assertEqual(self.session.execute('return window.__e2eCalls;'), [action, listener])
        finally:
            self.close_window_menu(bar['rid'])

    def test_the_file_system_scope_refuses_every_path_before_touching_it(self):
        # A named pipe: opening it for reading would hang the shell.
        pipe = os.path.join(self.root, 'pipe')
        if not os.path.exists(pipe):
            os.mkfifo(pipe)
        for op in ('exists', 'mkdir', 'read_dir', 'read_file', 'read_text_file', 'read_text_file_lines'):
            for path in (pipe, '/etc/hostname', 'relative/notes.txt'):
                with self.subTest(op=op, path=path):
                    self.assertEqual(self.invoke(f'fs.{op}', {'path': path}),
                                     {'ok': False, 'error': f'The path {path} is outside the file-system scope'})
        self.assertFalse(os.path.exists(os.path.join(self.root, 'relative')))


class SecondWindow(AppTestCase):
    """The end-to-end build, whose sign-in window opens on a page server that
    sends it on to the application's own entry page."""

    app_variable = 'KESTROVANE_E2E_APP'

    @classmethod
    def setUpClass(cls):
        cls.signin = PageServer()
        cls.signin.page('/oauth20_authorize.srf', (
            '<!doctype html><title>authorize</title><script>location.replace("app://localhost/index.html");</script>'))
        cls.app_environment = {'KESTROVANE_SIGNIN_BASE': cls.signin.origin}
        try:
            super().setUpClass()
        except BaseException:
            cls.signin.close()
            raise

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.signin.close()

    def test_an_own_page_in_another_window_may_call_nothing(self):
        main = self.session.window_handle
        self.session.execute("window.__KESTROVANE__.invoke('microsoft_login').catch(() => undefined);")
        second = wait_until(lambda: [h for h in self.session.window_handles() if h != main],
                            'the second window')[0]
        self.session.switch_to_window(second)
        try:
            wait_until(lambda: self.session.execute(
                "return location.href === 'app://localhost/index.html' && !!window.__KESTROVANE__;"),
                'the own page in the second window')
            names = sorted(granted()) + ['detect_minecraft_dir', 'list_installed_mods', 'get_mc_profile']
            for name in names:
                with self.subTest(name=name):
                    self.assertEqual(self.invoke(name, {}), {'ok': False, 'error': ACL.format(name)})
        finally:
            self.session.switch_to_window(main)
            window = self.x11.find_window('Sign in with Microsoft')
            if window:
                self.x11.close_window(window)
        self.assertTrue(self.invoke('app.name')['ok'])
