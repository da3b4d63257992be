"""Child processes that never outlive the test, and waiting with deadlines."""

import ctypes
import os
import signal
import subprocess
import time

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # The child gets SIGTERM when the test process goes, however it goes.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def spawn(argv, env=None, stdout=None, stderr=None, pass_fds=()):
    """Starts argv in a process group of its own, tied to this process."""
    return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                            stdout=stdout if stdout is not None else subprocess.DEVNULL,
                            stderr=stderr if stderr is not None else subprocess.DEVNULL,
                            pass_fds=pass_fds, start_new_session=True, preexec_fn=_die_with_parent)


def stop(process, grace=3.0):
    """Ends the process and everything it started (its process group)."""
    if process is None or process.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


class Timeout(AssertionError):
    pass


# How long any wait for an event may take before it fails. Generous on
# purpose: on a loaded two-core machine a window or page can take many
# seconds to appear, and a wait ends as soon as its event comes. Checks that
# something does NOT happen never wait this long: they give it a short,
# stated while and then look.
PATIENCE = float(os.environ.get('KESTROVANE_E2E_PATIENCE', '180'))


def wait_until(condition, what, timeout=None, interval=0.05):
    """Polls condition() until it returns a true value, which is returned;
    fails with `what` after `timeout` seconds (PATIENCE unless given)."""
    timeout = PATIENCE if timeout is None else timeout
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the condition may fail until it holds
            last_error = error
        if time.monotonic() > deadline:
            detail = f' (last error: {last_error})' if last_error else ''
            raise Timeout(f'timed out after {timeout:.0f} s waiting for {what}{detail}')
        time.sleep(interval)
