"""Signing in with a Microsoft account in the end-to-end build: the real
sign-in window, an authorize page on 127.0.0.1 that sends the desktop
redirect with a code, and the Xbox Live, XSTS and game services answering
with the recorded examples of tests/fixtures."""

import base64
import ctypes
import ctypes.util
import json
import os
import secrets
import threading
import time
import urllib.parse

from harness.app import OWN_ORIGIN, AppTestCase
from harness.pages import PageServer
from harness.processes import wait_until

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fixtures')
WINDOW_TITLE = 'Sign in with Microsoft'
ACCOUNT = {'username': 'HowDoesAuthWork', 'uuid': '986dec87b7ec47ff89ff033fdb95c4b5'}
ALREADY_OPEN = 'Failed to create login window: a window labelled `ms-login` is already open'

# Starts microsoft_login in the page without waiting for it: the answer lands
# in window.__e2eSignIn[name].
_START = """
const [name] = arguments;
window.__e2eSignIn = window.__e2eSignIn || {};
window.__e2eSignIn[name] = null;
window.__KESTROVANE__.invoke('microsoft_login').then(
  (value) => { window.__e2eSignIn[name] = {ok: true, value}; },
  (error) => { window.__e2eSignIn[name] = {ok: false, error: String(error)}; });
"""

# The authorize page of the bridge test: it posts to its own server what it
# finds of the bridge.
_PROBE_PAGE = """<!doctype html><title>authorize</title><p>probing</p><script>
fetch('/report', {method: 'POST', body: JSON.stringify(typeof window.__KESTROVANE__)});
</script>"""


def fixture(name):
    with open(os.path.join(FIXTURES, name), encoding='utf-8') as f:
        return json.load(f)


def compact(value):
    return json.dumps(value, separators=(',', ':'), ensure_ascii=False)


def unseal(sealed, key):
    """libsodium's secretbox open: nonce first, then the box (how this build
    protects secrets for the user on Linux)."""
    sodium = ctypes.CDLL(ctypes.util.find_library('sodium') or 'libsodium.so.23')
    sodium.crypto_secretbox_noncebytes.restype = sodium.crypto_secretbox_macbytes.restype = ctypes.c_size_t
    sodium.crypto_secretbox_open_easy.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulonglong,
                                                  ctypes.c_char_p, ctypes.c_char_p]
    if len(key) != sodium.crypto_secretbox_keybytes():
        return None
    nonce_bytes = sodium.crypto_secretbox_noncebytes()
    mac_bytes = sodium.crypto_secretbox_macbytes()
    box = sealed[nonce_bytes:]
    clear = ctypes.create_string_buffer(max(len(box) - mac_bytes, 1))
    if len(box) < mac_bytes or sodium.crypto_secretbox_open_easy(clear, box, len(box), sealed[:nonce_bytes], key) != 0:
        return None
    return clear.raw[:len(box) - mac_bytes]


class SignInCase(AppTestCase):
    """The end-to-end build with its four service bases on four servers of
    127.0.0.1; subclasses choose the sign-in wait."""

    wait_seconds = 180

    @classmethod
    def setUpClass(cls):
        cls.signin = cls.xbl = cls.xsts = cls.game = None
        try:
            cls.signin, cls.xbl, cls.xsts, cls.game = PageServer(), PageServer(), PageServer(), PageServer()
        except BaseException:
            cls._close_services()
            raise
        cls.app_environment = {
            'KESTROVANE_SIGNIN_BASE': cls.signin.origin,
            'KESTROVANE_XBL_BASE': cls.xbl.origin,
            'KESTROVANE_XSTS_BASE': cls.xsts.origin,
            'KESTROVANE_GAME_SERVICES_BASE': cls.game.origin,
            'KESTROVANE_SIGNIN_WAIT_S': str(cls.wait_seconds),
        }
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls._close_services()

    @classmethod
    def _close_services(cls):
        for server in (cls.signin, cls.xbl, cls.xsts, cls.game):
            if server:
                server.close()

    def setUp(self):
        if self.session.url != f'{OWN_ORIGIN}/index.html':
            self.session.navigate(f'{OWN_ORIGIN}/index.html')
            self.wait_for_front_end()
        self.released = []  # held answers to let go of at the end
        if os.path.exists(self.token_file()):  # signed out, whatever ran before
            os.remove(self.token_file())
        self.tokens = self.serve_services()
        for server in (self.signin, self.xbl, self.xsts, self.game):
            server.forget()

    def tearDown(self):
        for hold in self.released:
            hold.set()
        # The next test starts without a sign-in window (closing it also ends
        # a sign-in still waiting).
        window = self.x11.find_window(WINDOW_TITLE)
        if window:
            self.x11.close_window(window)
            wait_until(lambda: self.x11.find_window(WINDOW_TITLE) is None, 'the sign-in window to close')
        super().tearDown()

    # The services.

    def serve_services(self):
        """The chain's four answers, each with a token of its own so that the
        requests show which token went where."""
        tokens = {name: f'{name}-{secrets.token_hex(12)}' for name in ('ms', 'xbl', 'xsts', 'game')}
        tokens['user_hash'] = f'uhs-{secrets.token_hex(6)}'
        ms = fixture('msauth-01-oauth20-token-response.json')
        tokens['refresh'] = ms['refresh_token'] = f'refresh-{secrets.token_hex(12)}'
        ms['access_token'] = tokens['ms']
        xbl = fixture('msauth-03-xbl-user-authenticate-response.json')
        xbl['Token'] = tokens['xbl']
        xsts = fixture('msauth-05-xsts-authorize-response.json')
        xsts['Token'] = tokens['xsts']
        xsts['DisplayClaims']['xui'][0]['uhs'] = tokens['user_hash']
        login = fixture('msauth-08-login-with-xbox-response.json')
        login['access_token'] = tokens['game']
        self.signin.route('POST', '/oauth20_token.srf', json.dumps(ms))
        self.signin.page('/oauth20_desktop.srf', '<!doctype html><title>desktop</title><p>signed in</p>')
        self.xbl.route('POST', '/user/authenticate', json.dumps(xbl))
        self.xsts.route('POST', '/xsts/authorize', json.dumps(xsts))
        self.game.route('POST', '/authentication/login_with_xbox', json.dumps(login))
        self.game.route('GET', '/minecraft/profile', json.dumps(fixture('msauth-10-minecraft-profile-response.json')))
        return tokens

    def hold(self):
        event = threading.Event()
        self.released.append(event)
        return event

    def desktop_redirect(self, code):
        return f'{self.signin.origin}/oauth20_desktop.srf?code={code}&lc=1033'

    def token_requests(self):
        return [r for server in (self.signin, self.xbl, self.xsts, self.game) for r in server.recorded()
                if r.path != '/oauth20_authorize.srf' and r.path != '/oauth20_desktop.srf']

    # The sign-in as the page runs it.

    def start_sign_in(self, name='first'):
        self.session.execute(_START, name)
        return name

    def sign_in_answer(self, name, timeout=None):
        return wait_until(lambda: self.session.execute('return window.__e2eSignIn[arguments[0]];', name),
                          f'the answer of microsoft_login ({name})', timeout)

    def signin_window(self):
        return wait_until(lambda: self.x11.find_window(WINDOW_TITLE), 'the sign-in window')

    def token_file(self):
        return os.path.join(self.config_home, 'Kestrovane', 'minecraft_token.json')


class SignIn(SignInCase):
    def test_signs_in_through_the_window_and_stores_the_account_with_its_token_protected(self):
        code = f'M.C507_BAY.2.U.{secrets.token_hex(8)}'
        authorize = self.hold()
        self.signin.redirect('GET', '/oauth20_authorize.srf', self.desktop_redirect(code), hold=authorize)
        self.start_sign_in()

        window = self.signin_window()
        wait_until(lambda: self.x11.geometry(window)[2:] == (480, 640), 'the sign-in window at 480x640')
        asked = wait_until(lambda: self.signin.recorded('/oauth20_authorize.srf'), 'the authorize page')[0]
        client_id = urllib.parse.parse_qs(asked.target.split('?', 1)[1])['client_id'][0]
        self.assertRegex(client_id, '^[0-9A-Fa-f]{16}$')
        redirect = f'{self.signin.origin}/oauth20_desktop.srf'
        self.assertEqual(asked.target, (
            f'/oauth20_authorize.srf?client_id={client_id}&response_type=code'
            f'&redirect_uri={urllib.parse.quote(redirect, safe="")}&scope=XboxLive.signin%20offline_access'))
        self.x11.screenshot(f'{self.screenshots}/signin-window.png')

        authorize.set()
        answer = self.sign_in_answer('first')
        self.assertEqual(answer, {'ok': True, 'value': ACCOUNT})
        wait_until(lambda: self.x11.find_window(WINDOW_TITLE) is None, 'the sign-in window to close')
        self.assertEqual(self.invoke('get_mc_profile'), {'ok': True, 'value': ACCOUNT})

        # Each service got the token of the step before, at its own base.
        t = self.tokens
        token, = self.signin.recorded('/oauth20_token.srf')
        self.assertEqual(urllib.parse.parse_qsl(token.body.decode()), [
            ('client_id', client_id), ('code', code), ('redirect_uri', redirect),
            ('grant_type', 'authorization_code')])
        xbl_body = fixture('msauth-02-xbl-user-authenticate-request.json')
        xbl_body['Properties'].update(SiteName='127.0.0.1', RpsTicket=f'd={t["ms"]}')
        xsts_body = fixture('msauth-04-xsts-authorize-request.json')
        xsts_body['Properties']['UserTokens'] = [t['xbl']]
        login_body = {'identityToken': f'XBL3.0 x={t["user_hash"]};{t["xsts"]}'}
        self.assertEqual([r.body.decode() for r in self.xbl.recorded()], [compact(xbl_body)])
        self.assertEqual([r.body.decode() for r in self.xsts.recorded()], [compact(xsts_body)])
        login, profile = self.game.recorded()
        self.assertEqual((login.method, login.path, login.body.decode()),
                         ('POST', '/authentication/login_with_xbox', compact(login_body)))
        self.assertEqual((profile.method, profile.path, profile.headers.get('Authorization')),
                         ('GET', '/minecraft/profile', f'Bearer {t["game"]}'))

        # The file keeps name and id in clear and the game token sealed under
        # this user's key.
        with open(self.token_file(), encoding='utf-8') as f:
            stored_text = f.read()
        stored = json.loads(stored_text)
        self.assertEqual(list(stored), ['username', 'uuid', 'access_token'])
        self.assertEqual({k: stored[k] for k in ('username', 'uuid')}, ACCOUNT)
        self.assertNotIn(t['game'], stored_text)
        sealed = base64.b64decode(stored['access_token'], validate=True)
        with open(os.path.join(self.config_home, 'Kestrovane', 'user.key'), 'rb') as f:
            key = f.read()
        self.assertEqual(unseal(sealed, key), t['game'].encode())

        log = self.app_log()
        for name in ('ms', 'xbl', 'xsts', 'game', 'refresh'):
            self.assertNotIn(t[name], log, f'the {name} token is in the output')
        self.assertNotIn(stored['access_token'], log)

    def test_closing_the_window_ends_the_sign_in_and_a_second_one_meanwhile_is_refused(self):
        # The authorize page never answers: the window waits for the user.
        self.signin.route('GET', '/oauth20_authorize.srf', '', hold=self.hold())
        self.start_sign_in('first')
        window = self.signin_window()

        self.start_sign_in('second')
        self.assertEqual(self.sign_in_answer('second'), {'ok': False, 'error': ALREADY_OPEN})
        self.assertEqual(self.x11.find_window(WINDOW_TITLE), window)
        self.assertIsNone(self.session.execute('return window.__e2eSignIn.first;'))

        self.x11.close_window(window)
        self.assertEqual(self.sign_in_answer('first'), {'ok': False, 'error': 'Failed to receive auth code'})
        wait_until(lambda: self.x11.find_window(WINDOW_TITLE) is None, 'the sign-in window to go')
        self.assertEqual(self.token_requests(), [])
        self.assertFalse(os.path.exists(self.token_file()))

    def test_pages_in_the_sign_in_window_get_no_bridge(self):
        self.signin.page('/oauth20_authorize.srf', _PROBE_PAGE)
        self.signin.route('POST', '/report', '{}')
        self.start_sign_in()
        window = self.signin_window()

        report = wait_until(lambda: self.signin.recorded('/report'), 'the report of the sign-in page')[0]
        self.assertEqual(json.loads(report.body), 'undefined')
        self.assertIsNone(self.session.execute('return window.__e2eSignIn.first;'))

        self.x11.close_window(window)
        self.assertEqual(self.sign_in_answer('first'), {'ok': False, 'error': 'Failed to receive auth code'})


class SignInTimeOut(SignInCase):
    wait_seconds = 2

    def test_a_short_wait_times_out_leaving_the_window_open_and_a_late_code_is_dropped(self):
        late = self.hold()
        self.signin.redirect('GET', '/oauth20_authorize.srf', self.desktop_redirect('late'), hold=late)
        self.start_sign_in('first')
        window = self.signin_window()
        self.assertEqual(self.sign_in_answer('first'), {'ok': False, 'error': 'Login timed out after 3 minutes'})
        self.assertEqual(self.x11.find_window(WINDOW_TITLE), window)

        # The code comes after the wait: nobody takes it, the window stays.
        late.set()
        wait_until(lambda: self.signin.requested('/oauth20_desktop.srf'), 'the late desktop redirect')
        # A set while: a dropped code leaves no trace to wait for; one taken
        # would close the window and ask for a token, soon after.
        time.sleep(1)
        self.assertEqual(self.x11.find_window(WINDOW_TITLE), window)
        self.assertEqual(self.token_requests(), [])

        # The window left open keeps its label taken.
        self.start_sign_in('second')
        self.assertEqual(self.sign_in_answer('second'), {'ok': False, 'error': ALREADY_OPEN})
        self.assertFalse(os.path.exists(self.token_file()))
