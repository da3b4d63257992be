"""The native dialogs, answered on the display as a user would."""

import json
import os

from harness.app import OWN_ORIGIN, AppTestCase
from harness.processes import wait_until

_OPEN = """
window.__dialogAnswer = undefined;
window.__KESTROVANE__.shell.openFileDialog(Object.freeze(arguments[0])).then(
  (value) => { window.__dialogAnswer = {ok: true, value}; },
  (error) => { window.__dialogAnswer = {ok: false, error: String(error)}; });
"""


_CALL = """
window.__dialogAnswer = undefined;
window.__KESTROVANE__.invoke(arguments[0], arguments[1]).then(
  (value) => { window.__dialogAnswer = {ok: true, value}; },
  (error) => { window.__dialogAnswer = {ok: false, error: String(error)}; });
"""


def product_name():
    """The product's name, as the built configuration holds it."""
    config = os.path.join(os.path.dirname(os.environ['KESTROVANE_E2E_APP']), 'generated', 'config',
                          'kestrovane.conf.json')
    with open(config, encoding='utf-8') as f:
        return json.load(f)['productName']


class NativeDialogs(AppTestCase):
    def open_dialog(self, title):
        self.session.execute(_OPEN, {'multiple': False, 'title': title,
                                     'filters': [{'name': 'JAR', 'extensions': ['jar']}]})
        return self.focus_dialog(title)

    def show_message(self, options):
        self.session.execute(_CALL, 'dialog.message', options)
        return self.focus_dialog(options['title'])

    def wait_for_location(self, text):
        """Waits until the file chooser's location field holds `text`: selected
        whole, the field hands it over as the primary selection. The field
        takes the keys a moment after it opens: until it answers `text`, it is
        selected again."""
        def holds():
            answer = self.x11.selection_text()
            if answer is None:  # still on its way
                return False
            if answer != text:
                self.x11.key('Home', modifiers=('Shift_L',))
            return answer == text

        self.x11.key('Home', modifiers=('Shift_L',))
        wait_until(holds, f'the location field to hold {text}')
        self.x11.key('End')  # typing goes on after the text, not over it

    def answer(self):
        return wait_until(lambda: self.session.execute('return window.__dialogAnswer;'), 'the dialog answer')

    def test_message_dialogs_answer_which_button_was_pressed(self):
        self.show_message({'title': 'Remove it?', 'message': 'The mod goes.', 'kind': 'warning',
                           'buttons': 'ok_cancel'})
        self.x11.key('Escape')
        self.assertEqual(self.answer(), {'ok': True, 'value': False})
        self.show_message({'title': 'Done', 'message': 'All set.'})
        self.x11.key('Return')
        self.assertEqual(self.answer(), {'ok': True, 'value': True})

    def test_message_dialogs_refuse_a_kind_or_buttons_they_do_not_know(self):
        kinds = 'dialog.message: `kind` is one of info, warning, error'
        buttons = 'dialog.message: `buttons` is one of ok, ok_cancel, yes_no'
        cases = [
            ({'title': 'x'}, 'invalid dialog options: missing field `message`'),
            ({'message': 'm', 'kind': 'bogus', 'buttons': 'maybe'}, kinds),
            ({'message': 'm', 'kind': 'Warning'}, kinds),
            ({'message': 'm', 'buttons': 'maybe'}, buttons),
            ({'message': 'm', 'kind': 'error', 'buttons': 'yes'}, buttons),
        ]
        before = set(self.x11.client_windows())
        for args, error in cases:
            with self.subTest(args=args):
                self.assertEqual(self.invoke('dialog.message', args), {'ok': False, 'error': error})
        # None of them showed a dialog: the next one to open is the only new window.
        self.show_message({'title': 'After the refusals', 'message': 'm'})
        self.assertEqual(len(set(self.x11.client_windows()) - before), 1)
        self.x11.key('Escape')
        self.assertEqual(self.answer(), {'ok': True, 'value': False})

    def test_dialogs_are_modal_to_the_main_window_and_carry_the_products_name(self):
        main = self.main_window()
        for name, args, cancelled in (('dialog.message', {'message': 'No title of its own'}, False),
                                      ('dialog.open', {}, None), ('dialog.save', {}, None)):
            with self.subTest(name=name):
                before = set(self.x11.client_windows())
                self.session.execute(_CALL, name, args)
                dialog = wait_until(lambda: next(iter(set(self.x11.client_windows()) - before), None),
                                    f'the {name} dialog')
                wait_until(lambda: 'MODAL' in self.x11.state(dialog), 'the window manager to see it modal')
                self.assertEqual(self.x11.title(dialog), product_name())
                self.assertEqual(self.x11.cardinals(dialog, 'WM_TRANSIENT_FOR'), [main])
                self.focus_dialog(dialog)
                self.x11.key('Escape')
                self.assertEqual(self.answer(), {'ok': True, 'value': cancelled})

    def test_answers_the_chosen_file_or_null_when_cancelled(self):
        mods = os.path.join(self.root, 'mods')
        os.makedirs(mods)
        chosen = os.path.join(mods, 'sodium-fabric.jar')
        with open(chosen, 'wb') as f:
            f.write(b'PK')

        self.open_dialog('Choose a mod')
        self.x11.key('slash')  # opens the location field, holding "/"
        self.wait_for_location('/')
        self.x11.type_text(chosen[1:])
        self.wait_for_location(chosen)
        self.x11.key('Return')
        self.assertEqual(self.answer(), {'ok': True, 'value': chosen})

        self.open_dialog('Choose nothing')
        self.x11.key('Escape')
        self.assertEqual(self.answer(), {'ok': True, 'value': None})
        self.assertEqual(self.session.url, f'{OWN_ORIGIN}/index.html')
