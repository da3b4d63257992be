"""The native dialogs, answered on the display as a user would."""

import os
import time

from harness.app import OWN_ORIGIN, AppTestCase
from harness.processes import wait_until

_OPEN = """
window.__dialogAnswer = undefined;
window.__KESTROVANE__.shell.openFileDialog(Object.freeze(arguments[0])).then(
  (value) => { window.__dialogAnswer = {ok: true, value}; },
  (error) => { window.__dialogAnswer = {ok: false, error: String(error)}; });
"""


_MESSAGE = """
window.__dialogAnswer = undefined;
window.__KESTROVANE__.invoke('dialog.message', arguments[0]).then(
  (value) => { window.__dialogAnswer = {ok: true, value}; },
  (error) => { window.__dialogAnswer = {ok: false, error: String(error)}; });
"""


class NativeDialogs(AppTestCase):
    def open_dialog(self, title, script=_OPEN, options=None):
        self.session.execute(script, options or {'multiple': False, 'title': title,
                                                 'filters': [{'name': 'JAR', 'extensions': ['jar']}]})
        return self.focus_dialog(title)

    def answer(self):
        return wait_until(lambda: self.session.execute('return window.__dialogAnswer;'), 15, 'the dialog answer')

    def test_message_dialogs_answer_which_button_was_pressed(self):
        self.open_dialog('Remove it?', _MESSAGE, {'title': 'Remove it?', 'message': 'The mod goes.',
                                                  'kind': 'warning', 'buttons': 'ok_cancel'})
        self.x11.key('Escape')
        self.assertEqual(self.answer(), {'ok': True, 'value': False})
        self.open_dialog('Done', _MESSAGE, {'title': 'Done', 'message': 'All set.'})
        self.x11.key('Return')
        self.assertEqual(self.answer(), {'ok': True, 'value': True})
        self.assertEqual(self.invoke('dialog.message', {'title': 'x'}), {'ok': False, 'error': (
            'invalid dialog options: missing field `message`')})

    def test_answers_the_chosen_file_or_null_when_cancelled(self):
        mods = os.path.join(self.root, 'mods')
        os.makedirs(mods)
        chosen = os.path.join(mods, 'sodium-fabric.jar')
        with open(chosen, 'wb') as f:
            f.write(b'PK')

        self.open_dialog('Choose a mod')
        self.x11.key('slash')  # opens the location field
        time.sleep(1)
        self.x11.type_text(chosen[1:])
        time.sleep(1)
        self.x11.key('Return')
        self.assertEqual(self.answer(), {'ok': True, 'value': chosen})

        self.open_dialog('Choose nothing')
        self.x11.key('Escape')
        self.assertEqual(self.answer(), {'ok': True, 'value': None})
        self.assertEqual(self.session.url, f'{OWN_ORIGIN}/index.html')
