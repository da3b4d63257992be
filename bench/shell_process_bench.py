#!/usr/bin/env python3
"""Whole-process figures of the shell, each beside its floors: a bare WebKitGTK
window (bench/shell_bare_window.cpp) of the same size under the same
conditions, showing one static page, and showing the same built front end
(files read from the build folder, no bridge, no policy, no compression):

- start: from starting the process to the first frame of its page on the
  display (the first picture with drawn content: text, not a blank fill);
- memory: proportional set size of the process and all its children (the
  web and network processes) after three idle seconds;
- round trip: a trivial command through the bridge (detect_minecraft_dir,
  through the router and the runtime) against a raw script-message echo, both
  on idle pages (the front end's drawing is removed first: its animations
  would otherwise keep the page busy, which is not the bridge's cost). The
  calls are driven through WebDriver, so this figure comes from the end-to-end
  build (kestrovane-e2e), the same program that alone allows automation;
- the stripped size of the executable, with the front end inside.

    python3 bench/shell_process_bench.py BUILD_DIR [--runs N]

BUILD_DIR holds kestrovane, kestrovane-e2e and bench/shell_bare_window (a
build with KESTROVANE_TESTS=ON), best optimised and without sanitizers.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))

from harness import processes  # noqa: E402
from harness.display import VirtualDisplay  # noqa: E402
from harness.webdriver import Driver  # noqa: E402
from harness.x11 import X11  # noqa: E402


def drawn(x11, window):
    """Whether the window shows drawn content: many colours, not a fill. The
    top band holds text in every page measured (title bar, heading); reading
    only it keeps the polling light on the display server."""
    shot = x11.pixels(window, max_height=140)
    if not shot:
        return False
    width, stride, data = shot
    colours = set()
    for y in range(0, len(data) // stride, 7):
        row = data[y * stride:y * stride + width * 4]
        for x in range(0, width * 4, 28):
            colours.add(row[x:x + 3])
        if len(colours) >= 6:
            return True
    return False


def descendants(pid):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as f:
                    parent = int(f.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def pss_kib(pid, children=True):
    total = 0
    for p in descendants(pid) if children else [pid]:
        try:
            with open(f'/proc/{p}/smaps_rollup') as f:
                for line in f:
                    if line.startswith('Pss:'):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def start_once(x11, argv, title, env):
    started = time.monotonic()
    process = processes.spawn(argv, env=env)
    try:
        window = processes.wait_until(lambda: x11.find_window(title), 60, f'the {title} window', interval=0.002)
        processes.wait_until(lambda: drawn(x11, window), 60, f'the {title} page', interval=0.004)
        first_frame = time.monotonic() - started
        time.sleep(3)
        return first_frame, pss_kib(process.pid), pss_kib(process.pid, children=False)
    finally:
        processes.stop(process)


_ROUND_TRIPS = """
const [n, name, done] = arguments;
(async () => {
  const bridge = window.__KESTROVANE__;
  await bridge.invoke(name).catch(() => 0);
  const start = performance.now();
  for (let i = 0; i < n; i++) await bridge.invoke(name).catch(() => 0);
  done((performance.now() - start) * 1000 / n);
})();
"""


def round_trips(e2e_app, bare, env, root, repeats):
    """Medians of `repeats` batches of 500 calls each, the application's and
    the floor's batches taken in turn (the machine's load varies)."""
    driver = Driver(dict(env, KESTROVANE_AUTOMATION='1'), os.path.join(root, 'driver.log'))
    figures = {'command': [], 'shell only': [], 'echo': []}
    try:
        session = driver.new_session(e2e_app)
        processes.wait_until(lambda: session.execute('return !!window.__KESTROVANE__;'), 30, 'the bridge')
        # The front end's animations would keep the page busy drawing while it
        # waits for answers; the floor's page is static. Measure on an idle
        # page: the same bridge with the front end's drawing taken away.
        time.sleep(2)
        session.execute("document.getElementById('root').remove();")
        time.sleep(1)
        for _ in range(repeats):
            figures['command'].append(session.execute_async(_ROUND_TRIPS, 500, 'detect_minecraft_dir'))
            # An unknown name is answered on the event loop: the bridge without the runtime.
            figures['shell only'].append(session.execute_async(_ROUND_TRIPS, 500, 'no_such_command'))
            done = subprocess.run([bare, '--echo', '500'], env=env, capture_output=True, timeout=120, check=True)
            figures['echo'].append(float(done.stdout.decode().strip().splitlines()[-1]))
        session.delete()
    finally:
        driver.close()
    return {name: statistics.median(values) for name, values in figures.items()}


def stripped_size(path, root):
    copy = os.path.join(root, 'stripped')
    shutil.copy(path, copy)
    subprocess.run(['strip', copy], check=True)
    return os.path.getsize(copy)


def main():
    parser = argparse.ArgumentParser(description='Whole-process figures of the shell against a bare window.')
    parser.add_argument('build', help='build folder with kestrovane, kestrovane-e2e and bench/shell_bare_window')
    parser.add_argument('--runs', type=int, default=7)
    args = parser.parse_args()
    app = os.path.abspath(os.path.join(args.build, 'kestrovane'))
    e2e_app = os.path.abspath(os.path.join(args.build, 'kestrovane-e2e'))
    bare = os.path.abspath(os.path.join(args.build, 'bench', 'shell_bare_window'))

    root = tempfile.mkdtemp(prefix='kestrovane-bench-')
    display = VirtualDisplay()
    x11 = X11(display.name)
    try:
        display.start_window_manager(x11)
        env = dict(os.environ, DISPLAY=display.name, GSETTINGS_BACKEND='memory', NO_AT_BRIDGE='1', GTK_A11Y='none',
                   XDG_CONFIG_HOME=os.path.join(root, 'config'), XDG_CACHE_HOME=os.path.join(root, 'cache'),
                   XDG_DATA_HOME=os.path.join(root, 'data'), APPDATA=os.path.join(root, 'appdata'),
                   ASAN_OPTIONS='detect_leaks=0')
        env.pop('KESTROVANE_AUTOMATION', None)

        programs = (('kestrovane', [app], 'Kestrovane'),
                    ('same page', [bare, '--serve', os.path.join(os.path.abspath(args.build), 'frontend-dist')], 'Bare'),
                    ('static page', [bare], 'Bare'))
        starts = {name: [] for name, _, _ in programs}
        memory = {name: [] for name, _, _ in programs}
        own_memory = {name: [] for name, _, _ in programs}
        for _, argv, title in programs:  # lets the system cache the libraries and files first
            start_once(x11, argv, title, env)
        for _ in range(args.runs):
            for name, argv, title in programs:
                first_frame, pss, own = start_once(x11, argv, title, env)
                starts[name].append(first_frame)
                memory[name].append(pss)
                own_memory[name].append(own)

        trips = round_trips(e2e_app, bare, env, root, 9)
        app_trip, bare_trip = trips['command'], trips['echo']
        size = stripped_size(app, root)
    finally:
        x11.close()
        display.close()
        shutil.rmtree(root, ignore_errors=True)

    start = {name: statistics.median(v) * 1000 for name, v in starts.items()}
    mem = {name: statistics.median(v) / 1024 for name, v in memory.items()}
    own = {name: statistics.median(v) / 1024 for name, v in own_memory.items()}
    ours_start, ours_mem = start['kestrovane'], mem['kestrovane']
    print(f'medians of {args.runs} interleaved starts and of 9 interleaved batches of 500 round trips')
    print(f'{"figure":28} {"kestrovane":>11} {"floor":>11} {"ratio":>6}  {"floor: same front end":>22} {"ratio":>6}  goal')
    print(f'{"start to first frame":28} {ours_start:>8.0f} ms {start["static page"]:>8.0f} ms '
          f'{ours_start / start["static page"]:>5.2f}x  {start["same page"]:>19.0f} ms '
          f'{ours_start / start["same page"]:>5.2f}x  within 1.2x')
    print(f'{"idle memory (PSS, all)":28} {ours_mem:>7.1f} MiB {mem["static page"]:>7.1f} MiB '
          f'{ours_mem / mem["static page"]:>5.2f}x  {mem["same page"]:>18.1f} MiB '
          f'{ours_mem / mem["same page"]:>5.2f}x  within 1.2x')
    print(f'{"  of which the window process":28} {own["kestrovane"]:>7.1f} MiB {own["static page"]:>7.1f} MiB '
          f'{own["kestrovane"] / own["static page"]:>5.2f}x  {own["same page"]:>18.1f} MiB '
          f'{own["kestrovane"] / own["same page"]:>5.2f}x')
    print(f'{"bridge round trip":28} {app_trip:>8.0f} us {bare_trip:>8.0f} us {app_trip / bare_trip:>5.2f}x  '
          f'{"(raw script-message echo)":>22}         within 1.5x')
    print(f'{"  of which without runtime":28} {trips["shell only"]:>8.0f} us {bare_trip:>8.0f} us '
          f'{trips["shell only"] / bare_trip:>5.2f}x  {"(an unknown name)":>22}')
    print(f'{"stripped executable":28} {size / 1e6:>8.2f} MB {"":>11} {"":>6}  {"":>22} {"":>6}  under 5 MB')


if __name__ == '__main__':
    main()
