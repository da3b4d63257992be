"""The bridge in the real application: program commands, their refusals, the
shell facilities under the capability, and calls from pages that are not the
application's own."""

import os
import time

from harness.app import OWN_ORIGIN, AppTestCase
from harness.processes import wait_until

ACL = 'Command {} not allowed by ACL'


class Bridge(AppTestCase):
    def setUp(self):
        if self.session.url != f'{OWN_ORIGIN}/index.html':
            self.session.navigate(f'{OWN_ORIGIN}/index.html')
            self.wait_for_front_end()

    def test_program_commands_answer_through_the_bridge(self):
        self.assertEqual(self.invoke('detect_minecraft_dir'),
                         {'ok': True, 'value': os.path.join(self.appdata, '.minecraft')})
        self.assertEqual(self.invoke('detect_fabric_dir', {'unread': [1, 2]}), {'ok': True, 'value': False})

    def test_answers_after_a_quiet_spell(self):
        # WebKit lets go of the script context of the page's messages once none
        # has come for ten seconds; the application must live through that.
        self.assertTrue(self.invoke('detect_fabric_dir')['ok'])
        time.sleep(11.5)  # a set time: the quiet spell itself, past WebKit's ten seconds
        self.assertEqual(self.invoke('detect_minecraft_dir'),
                         {'ok': True, 'value': os.path.join(self.appdata, '.minecraft')})
        self.assertNotIn('runtime error', self.app_log())

    def test_unknown_names_and_bad_arguments_get_their_texts(self):
        cases = [
            ('Detect_minecraft_dir', {}, 'Command Detect_minecraft_dir not found'),
            ('list_installed_mods ', {}, 'Command list_installed_mods  not found'),
            ('uninstall_mod', {'modFilename': 5},
             'invalid args `modFilename` for command `uninstall_mod`: invalid type: integer `5`, expected a string'),
            ('install_mod', {'modFilename': 'a.jar'},
             'invalid args `sourcePath` for command `install_mod`: command install_mod missing required key sourcePath'),
            ('toggle_mod', [1],
             'invalid args `modFilename` for command `toggle_mod`: command toggle_mod missing required key modFilename'),
        ]
        for name, args, text in cases:
            with self.subTest(name=name):
                self.assertEqual(self.invoke(name, args), {'ok': False, 'error': text})

    def test_raw_bytes_instead_of_arguments_are_refused_by_name(self):
        outcome = self.session.execute_async("""
            const done = arguments[0];
            window.__KESTROVANE__.invoke('uninstall_mod', new Uint8Array([1, 2, 3])).then(
              (v) => done({ok: true, value: v}), (e) => done({ok: false, error: String(e)}));""")
        self.assertEqual(outcome, {'ok': False, 'error': (
            'invalid args `modFilename` for command `uninstall_mod`: command uninstall_mod expected a value for key '
            'modFilename but the IPC call used a bytes payload')})

    def test_shell_operations_are_held_to_the_capability(self):
        cases = [
            ('window.set_size', {'width': 10, 'height': 10}, ACL.format('window.set_size')),
            ('window.set_title', {'title': 'x'}, ACL.format('window.set_title')),
            ('fs.write_text_file', {'path': '/tmp/x', 'contents': 'x'}, ACL.format('fs.write_text_file')),
            ('opener.spawn', {'program': 'sh'}, ACL.format('opener.spawn')),
            ('fs.read_text_file', {'path': '/etc/hostname'}, 'The path /etc/hostname is outside the file-system scope'),
            ('fs.exists', {'path': self.config_home}, f'The path {self.config_home} is outside the file-system scope'),
            ('window.set_fullscreen', {'fullscreen': True}, ACL.format('window.set_fullscreen')),
            ('opener.open', {'url': 'file:///etc/passwd'},
             'Not allowed to open file:///etc/passwd: only mailto:, tel:, http:// and https:// addresses'),
            ('opener.open', {'url': 'https://x'},
             'Not allowed to open https://x: only mailto:, tel:, http:// and https:// addresses'),
        ]
        for name, args, text in cases:
            with self.subTest(name=name):
                self.assertEqual(self.invoke(name, args), {'ok': False, 'error': text})

    def test_addresses_open_in_the_default_handler(self):
        self.assertEqual(self.invoke('opener.open', {'url': 'https://example.org/direct'}), {'ok': True, 'value': None})
        wait_until(lambda: 'https://example.org/direct' in self.opened_addresses(), 'the address to be opened')

        # Links: "_blank" with a web address goes to the handler, also when the
        # click lands inside the link; other links are left to the web view.
        plain = self.pages.page('/plain.html', '<!doctype html><title>plain</title><p>plain page</p>')
        self.session.execute("""
            const [plain] = arguments;
            document.body.insertAdjacentHTML('beforeend',
              '<a id="blank" href="https://example.org/blank" target="_blank"><b id="inside">icon</b></a>' +
              '<a id="other" href="ftp://example.org/file" target="_blank">ftp</a>' +
              '<a id="after" href="https://example.org/after" target="_blank">after</a>' +
              '<a id="same" href="' + plain + '">same</a>');
            for (const a of document.querySelectorAll('#blank, #other, #after, #same'))
              Object.assign(a.style, {position: 'fixed', left: '500px', zIndex: 1000, top: '0px'});
            document.querySelector('#other').style.top = '100px';
            document.querySelector('#same').style.top = '200px';
            document.querySelector('#after').style.top = '300px';""", plain)
        self.session.click('#inside')
        wait_until(lambda: 'https://example.org/blank' in self.opened_addresses(), 'the link to be opened')
        self.session.click('#other')
        # Clicks are handled in turn: once the next link's address is opened,
        # the ftp link has had its turn.
        self.session.click('#after')
        wait_until(lambda: 'https://example.org/after' in self.opened_addresses(), 'the next link to be opened')
        self.assertNotIn('ftp://example.org/file', self.opened_addresses())
        self.assertEqual(self.session.url, f'{OWN_ORIGIN}/index.html')
        self.session.click('#same')
        wait_until(lambda: self.session.url == plain, 'the web view to follow the link')

    def test_calls_without_the_run_key_are_dropped(self):
        answered = self.session.execute_async("""
            const done = arguments[0];
            let answered = false;
            window.addEventListener('kestrovane:answer', (e) => { if (JSON.parse(e.detail).id === 424242) answered = true; });
            window.dispatchEvent(new CustomEvent('kestrovane:call',
              {detail: JSON.stringify({id: 424242, cmd: 'detect_minecraft_dir', args: {}})}));
            setTimeout(() => done(answered), 1500);""")
        self.assertFalse(answered)
        wait_until(lambda: 'dropped a call of detect_minecraft_dir without the run key' in self.app_log(),
                   'the line on standard error')
        self.assertTrue(self.invoke('detect_fabric_dir')['ok'])

    def test_pages_of_another_origin_get_no_bridge(self):
        frame = self.pages.page('/frame.html', '<!doctype html><p>frame</p>')
        top = self.pages.page('/top.html', f'<!doctype html><p>top</p><iframe src="{frame}"></iframe>')
        self.session.navigate(top)
        wait_until(lambda: self.session.execute('return document.readyState;') == 'complete', 'the page')
        seen = 'return [typeof window.__KESTROVANE__, typeof (window.webkit && window.webkit.messageHandlers)];'
        self.assertEqual(self.session.execute(seen), ['undefined', 'undefined'])
        self.session.switch_to_frame(0)
        try:
            self.assertEqual(self.session.execute(seen), ['undefined', 'undefined'])
        finally:
            self.session.switch_to_parent_frame()
        # What the bridge would send reaches nothing: no relay listens here.
        self.session.execute("""window.dispatchEvent(new CustomEvent('kestrovane:call',
            {detail: JSON.stringify({id: 1, key: '', cmd: 'e2e_forged_call', args: {}})}));""")

        # A call the shell drops, sent after it, shows the forged one never came.
        self.session.navigate(f'{OWN_ORIGIN}/index.html')
        self.wait_for_front_end()
        self.session.execute("""window.dispatchEvent(new CustomEvent('kestrovane:call',
            {detail: JSON.stringify({id: 2, cmd: 'e2e_keyless_call', args: {}})}));""")
        wait_until(lambda: 'dropped a call of e2e_keyless_call without the run key' in self.app_log(),
                   'the keyless call on standard error')
        self.assertNotIn('e2e_forged_call', self.app_log())

    def test_frames_of_the_applications_own_pages_inside_them_are_refused(self):
        self.session.execute_async("""
            const done = arguments[0];
            const frame = document.createElement('iframe');
            frame.onload = () => done(true);
            frame.src = '/index.html';
            document.body.appendChild(frame);""")
        self.session.switch_to_frame(0)
        try:
            self.assertEqual(self.invoke('detect_minecraft_dir'),
                             {'ok': False, 'error': ACL.format('detect_minecraft_dir')})
            self.assertEqual(self.invoke('window.minimize'), {'ok': False, 'error': ACL.format('window.minimize')})
        finally:
            self.session.switch_to_parent_frame()
