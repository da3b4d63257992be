"""A private X display (Xvfb) with a small window manager (openbox): the
window manager is what minimizing, maximizing and moving need."""

import os
import select
import shutil
import tempfile
import time

from . import processes

SCREEN = (1920, 1080)

# No decorations of openbox's own matter here; it only has to manage windows.
_OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <applications/>
</openbox_config>
"""


class VirtualDisplay:
    def __init__(self, timeout=processes.PATIENCE):
        read_end, write_end = os.pipe()
        self.xvfb = processes.spawn(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', f'{SCREEN[0]}x{SCREEN[1]}x24',
             '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,))
        os.close(write_end)
        number = b''
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b'\n'):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.xvfb.poll() is not None:
                    raise processes.Timeout('Xvfb did not start')
                ready, _, _ = select.select([read_end], [], [], remaining)
                if ready:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        raise processes.Timeout('Xvfb closed its display pipe')
                    number += chunk
        except BaseException:
            processes.stop(self.xvfb)
            raise
        finally:
            os.close(read_end)
        self.name = ':' + number.decode().strip()
        self.wm = None
        self._config = None

    def start_window_manager(self, x11):
        self._config = tempfile.mkdtemp(prefix='kestrovane-openbox-')
        rc = os.path.join(self._config, 'rc.xml')
        with open(rc, 'w') as f:
            f.write(_OPENBOX_RC)
        # openbox keeps its state under the cache folder: a private one.
        env = dict(os.environ, DISPLAY=self.name, XDG_CACHE_HOME=self._config, XDG_CONFIG_HOME=self._config)
        self.wm = processes.spawn(['openbox', '--config-file', rc], env=env)
        # openbox announces itself on the root window once it manages windows.
        processes.wait_until(x11.window_manager_running, 'openbox to start')

    def close(self):
        processes.stop(self.wm)
        processes.stop(self.xvfb)
        if self._config:
            shutil.rmtree(self._config, ignore_errors=True)
