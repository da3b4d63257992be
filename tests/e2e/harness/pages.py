"""Pages served from 127.0.0.1 for the application to load, with a log of
what was asked for."""

import http.server
import threading


class PageServer:
    def __init__(self):
        self.routes = {}  # path -> (status, content type, body bytes)
        self.requests = []
        self._lock = threading.Lock()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with server._lock:
                    server.requests.append(self.path)
                    route = server.routes.get(self.path.split('?')[0])
                status, content_type, body = route or (404, 'text/plain', b'not here')
                self.send_response(status)
                self.send_header('Content-Type', content_type)
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self.origin = f'http://127.0.0.1:{self.port}'
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def page(self, path, html, content_type='text/html; charset=utf-8'):
        """Serves `html` at `path` and returns the page's address."""
        with self._lock:
            self.routes[path] = (200, content_type, html.encode() if isinstance(html, str) else html)
        return self.origin + path

    def requested(self, path):
        with self._lock:
            return any(r.split('?')[0] == path for r in self.requests)

    def close(self):
        self._server.shutdown()
        self._server.server_close()
