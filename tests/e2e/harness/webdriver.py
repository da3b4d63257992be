"""A small W3C WebDriver client for WebKitWebDriver. Every request has a
time-out, so a session that never starts fails instead of hanging."""

import base64
import json
import socket
import urllib.error
import urllib.request

from . import clicks, processes

ELEMENT = 'element-6066-11e4-a52e-4f735466cecf'

# Runs in the page. Waits for the end of every finite animation and
# transition of the document (the endless ones, spinners and shimmers, never
# end), then for two frames in a row without one, in which the viewport's size
# and the box of `target` (a CSS selector, an element, or null) stay put: a
# style change just made starts its transitions by then, and a box read now is
# where a click lands. A hidden page draws no frames and moves nothing.
_SETTLE = """
const [target, done] = arguments;
const el = typeof target === 'string' ? document.querySelector(target) : target;
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const look = () => {
  const box = el && el.getBoundingClientRect();
  return JSON.stringify([innerWidth, innerHeight, box && [box.x, box.y, box.width, box.height]]);
};
(async () => {
  let last;
  while (!document.hidden) {
    await frame();
    const running = document.getAnimations().filter(
      (a) => a.playState !== 'finished' && !(a.effect && a.effect.getComputedTiming().iterations === Infinity));
    if (running.length > 0) {
      // A cancelled animation rejects `finished`: it is over all the same.
      await Promise.all(running.map((a) => a.finished.catch(() => null)));
      last = undefined;
      continue;
    }
    const now = look();
    if (now === last) return;
    last = now;
  }
})().then(() => done(null), (error) => done(String(error)));
"""


class WebDriverError(AssertionError):
    def __init__(self, status, error, message):
        super().__init__(f'WebDriver {status} {error}: {message}')
        self.error = error


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Driver:
    """WebKitWebDriver on 127.0.0.1; the application it starts inherits `env`."""

    def __init__(self, env, log_path, timeout=processes.PATIENCE):
        self.port = free_port()
        self.log = open(log_path, 'ab')
        self.process = processes.spawn(['WebKitWebDriver', f'--port={self.port}', '--host=127.0.0.1'],
                                       env=env, stdout=self.log, stderr=self.log)
        processes.wait_until(self._ready, 'WebKitWebDriver to listen', timeout)

    def _ready(self):
        if self.process.poll() is not None:
            raise AssertionError(f'WebKitWebDriver exited with {self.process.returncode}')
        return self.request('GET', '/status', timeout=5)['value'].get('ready', True)

    def request(self, method, path, body=None, timeout=processes.PATIENCE):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(f'http://127.0.0.1:{self.port}{path}', data=data, method=method,
                                     headers={'Content-Type': 'application/json; charset=utf-8'})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as response:
                return json.loads(response.read() or b'{}')
        except urllib.error.HTTPError as error:
            try:
                value = json.loads(error.read()).get('value', {})
            except ValueError:
                value = {}
            raise WebDriverError(error.code, value.get('error', ''), value.get('message', '')) from None
        except (socket.timeout, TimeoutError):
            raise processes.Timeout(f'WebDriver {method} {path} did not answer within {timeout} s') from None

    def new_session(self, binary, timeout=processes.PATIENCE):
        capabilities = {'capabilities': {'alwaysMatch': {
            'webkitgtk:browserOptions': {'binary': binary, 'args': []},
        }}}
        value = self.request('POST', '/session', capabilities, timeout=timeout)['value']
        return Session(self, value['sessionId'])

    def close(self):
        processes.stop(self.process)
        self.log.close()


class Session:
    def __init__(self, driver, session_id):
        self.driver = driver
        self.id = session_id
        # The driver's own limits, as generous as the harness's waits.
        patience_ms = int(processes.PATIENCE * 1000)
        self.request('POST', '/timeouts', {'script': patience_ms, 'pageLoad': patience_ms, 'implicit': 0})

    def request(self, method, path, body=None, timeout=processes.PATIENCE):
        return self.driver.request(method, f'/session/{self.id}{path}', body, timeout)['value']

    def execute(self, script, *args):
        """Runs `script` (a function body) in the page and returns its result."""
        return self.request('POST', '/execute/sync', {'script': script, 'args': list(args)})

    def execute_async(self, script, *args):
        """Runs `script`; it answers by calling arguments[arguments.length - 1]."""
        return self.request('POST', '/execute/async', {'script': script, 'args': list(args)},
                            timeout=processes.PATIENCE + 30)

    def settle(self, target=None):
        """Waits, up to the driver's script limit, until the page has settled:
        its animations and transitions have ended, and the viewport and the box
        of `target` (a CSS selector or an element) stay put from one frame to
        the next."""
        error = self.execute_async(_SETTLE, target)
        if error:
            raise AssertionError(f'the page did not settle: {error}')

    def navigate(self, url):
        self.request('POST', '/url', {'url': url}, timeout=processes.PATIENCE + 30)

    def refresh(self):
        """Reloads the page and waits for the new one to load."""
        self.request('POST', '/refresh', {}, timeout=processes.PATIENCE + 30)

    @property
    def url(self):
        return self.request('GET', '/url')

    def window_rect(self):
        return self.request('GET', '/window/rect')

    def set_window_rect(self, **rect):
        return self.request('POST', '/window/rect', rect)

    def screenshot(self, path):
        with open(path, 'wb') as f:
            f.write(base64.b64decode(self.request('GET', '/screenshot')))

    def find(self, css):
        return self.request('POST', '/element', {'using': 'css selector', 'value': css})[ELEMENT]

    def click(self, css, button=0, covered=False):
        """Clicks the centre of the first element matching `css` with the
        driver's mouse, as clicks.click does it: `button` 0 is the left, 2 the
        right."""
        def move(point):
            self.pointer({'type': 'pointerMove', 'origin': 'viewport', 'x': point[0], 'y': point[1]})

        def press(hold):
            self.pointer({'type': 'pointerDown', 'button': button},
                         {'type': 'pause', 'duration': round(hold * 1000)},
                         {'type': 'pointerUp', 'button': button})

        clicks.click(self, css, lambda: clicks.centre(self.rect(css)), move, press, covered=covered)

    def rect(self, css):
        """(left, top, right, bottom) of the first element matching `css` in the
        page's viewport, as it lies now."""
        return tuple(self.execute('const r = document.querySelector(arguments[0]).getBoundingClientRect();'
                                  'return [r.left, r.top, r.right, r.bottom];', css))

    def pointer(self, *actions):
        """Performs `actions` with the driver's mouse, in the page's viewport."""
        self.request('POST', '/actions', {'actions': [
            {'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'}, 'actions': list(actions)}]})

    def switch_to_frame(self, index):
        self.request('POST', '/frame', {'id': index})

    def switch_to_parent_frame(self):
        self.request('POST', '/frame/parent', {})

    def window_handles(self):
        """The web views the automation reaches, one handle each."""
        return self.request('GET', '/window/handles')

    @property
    def window_handle(self):
        return self.request('GET', '/window')

    def switch_to_window(self, handle):
        self.request('POST', '/window', {'handle': handle})

    def delete(self):
        try:
            self.driver.request('DELETE', f'/session/{self.id}')
        except (WebDriverError, processes.Timeout):
            pass  # the application may already have gone
