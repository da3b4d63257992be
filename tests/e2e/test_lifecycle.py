"""Start and end of the application: web storage that survives a restart,
closing that ends the process, and start-up failures."""

import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from harness import processes
from harness.app import AppTestCase
from harness.display import VirtualDisplay
from harness.webdriver import Driver, WebDriverError, free_port
from harness.x11 import X11


class Restart(AppTestCase):
    def test_web_storage_survives_a_restart_and_closing_ends_the_process(self):
        self.set_storage({'e2e:probe': 'kept across runs'})
        pid = self.x11.cardinals(self.main_window(), '_NET_WM_PID')[0]
        self.stop_app()
        processes.wait_until(lambda: not _alive(pid), 'the application to exit')
        self.start_app()
        self.assertEqual(self.session.execute("return localStorage.getItem('e2e:probe');"), 'kept across runs')
        self.assertTrue(os.path.isdir(os.path.join(self.config_home, 'Kestrovane', 'webview')))


def _alive(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().split(') ')[1][0] != 'Z'
    except FileNotFoundError:
        return False


class StartWithoutAutomation(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix='kestrovane-e2e-')
        self.display = VirtualDisplay()
        self.x11 = X11(self.display.name)
        self.display.start_window_manager(self.x11)
        self.app = None

    def tearDown(self):
        processes.stop(self.app)
        self.x11.close()
        self.display.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def environment(self, **extra):
        env = dict(os.environ, GSETTINGS_BACKEND='memory', NO_AT_BRIDGE='1', ASAN_OPTIONS='detect_leaks=0',
                   XDG_CONFIG_HOME=os.path.join(self.home, 'config'), XDG_CACHE_HOME=os.path.join(self.home, 'cache'),
                   APPDATA=os.path.join(self.home, 'appdata'))
        env.pop('KESTROVANE_AUTOMATION', None)
        env.update(extra)
        return env

    def test_fails_with_status_101_when_there_is_no_display(self):
        env = self.environment()
        env.pop('DISPLAY', None)
        done = subprocess.run([os.environ['KESTROVANE_APP']], env=env, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 101)
        self.assertEqual(done.stderr.decode().strip().splitlines()[-1],
                         'Kestrovane cannot run: cannot open display (DISPLAY is not set)')

    def test_a_second_start_runs_a_second_instance(self):
        env = self.environment(DISPLAY=self.display.name)
        self.app = processes.spawn([os.environ['KESTROVANE_APP']], env=env)
        second = processes.spawn([os.environ['KESTROVANE_APP']], env=env)
        try:
            processes.wait_until(
                lambda: [self.x11.title(w) for w in self.x11.client_windows()].count('Kestrovane') == 2,
                'two main windows')
            self.assertIsNone(self.app.poll())
            self.assertIsNone(second.poll())
        finally:
            processes.stop(second)

    def test_the_product_refuses_automation_whatever_its_environment(self):
        # What WebKitWebDriver gives a browser it starts, and more: the product
        # opens no inspector port and lets no session drive it.
        port = free_port()
        env = self.environment(DISPLAY=self.display.name, KESTROVANE_AUTOMATION='1',
                               WEBKIT_INSPECTOR_SERVER=f'127.0.0.1:{port}',
                               WEBKIT_INSPECTOR_HTTP_SERVER=f'127.0.0.1:{port}')
        self.app = processes.spawn([os.environ['KESTROVANE_APP']], env=env)
        processes.wait_until(lambda: self.x11.find_window('Kestrovane'), 'the main window')
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(('127.0.0.1', port), timeout=5).close()
        processes.stop(self.app)
        self.app = None

        driver = Driver(env, os.path.join(self.home, 'driver.log'))
        try:
            with self.assertRaises((WebDriverError, processes.Timeout)):
                driver.new_session(os.environ['KESTROVANE_APP'], timeout=30).delete()
        finally:
            driver.close()
