"""A server on 127.0.0.1 for the application to load pages from and to talk
to in place of a web service, with a record of every request."""

import http.server
import threading
from dataclasses import dataclass

# How long a held answer waits for its release at most, so that a test that
# fails before releasing it leaves no request hanging.
HOLD_LIMIT = 30


@dataclass
class Recorded:
    method: str
    target: str  # path and query
    headers: dict
    body: bytes

    @property
    def path(self):
        return self.target.split('?')[0]


class PageServer:
    def __init__(self):
        self.routes = {}  # (method, path) -> (status, content type, body bytes, headers, hold)
        self.requests = []
        self._lock = threading.Lock()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def answer(self):
                length = int(self.headers.get('Content-Length') or 0)
                body = self.rfile.read(length) if length else b''
                with server._lock:
                    server.requests.append(Recorded(self.command, self.path, dict(self.headers), body))
                    route = server.routes.get((self.command, self.path.split('?')[0]))
                status, content_type, content, headers, hold = route or (404, 'text/plain', b'not here', {}, None)
                if hold is not None:
                    hold.wait(HOLD_LIMIT)
                try:
                    self.send_response(status)
                    self.send_header('Content-Type', content_type)
                    for name, value in headers.items():
                        self.send_header(name, value)
                    self.send_header('Content-Length', str(len(content)))
                    self.end_headers()
                    self.wfile.write(content)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the page went before its answer came (a window closed)

            do_GET = do_POST = do_PUT = do_DELETE = answer

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self.origin = f'http://127.0.0.1:{self.port}'
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def route(self, method, path, body, status=200, content_type='application/json', headers=None, hold=None):
        """Answers `method` requests for `path` (query ignored) with `body` and
        any further `headers`; with `hold` (a threading.Event), only once it is
        set (at most HOLD_LIMIT seconds later). Returns the full address."""
        content = body.encode() if isinstance(body, str) else body
        with self._lock:
            self.routes[(method, path)] = (status, content_type, content, dict(headers or {}), hold)
        return self.origin + path

    def redirect(self, method, path, location, status=302, hold=None):
        """Answers `method` requests for `path` with a redirect to `location`."""
        return self.route(method, path, b'', status, 'text/plain', {'Location': location}, hold)

    def page(self, path, html, content_type='text/html; charset=utf-8'):
        """Serves `html` at `path` and returns the page's address."""
        return self.route('GET', path, html, content_type=content_type)

    def requested(self, path):
        with self._lock:
            return any(r.path == path for r in self.requests)

    def recorded(self, path=None):
        with self._lock:
            return [r for r in self.requests if path is None or r.path == path]

    def forget(self):
        """Drops the record of the requests so far."""
        with self._lock:
            self.requests.clear()

    def close(self):
        self._server.shutdown()
        self._server.server_close()
