"""Clicks as a person makes them: the one way the tests click, through
WebDriver (`Session.click`) or with the real pointer
(`AppTestCase.pointer_click`).

The pointer goes onto the target first. Where that sets the page moving (the
pointer leaving the sidebar folds it, and the content column widens with it),
the page settles, the target's place is read again and the pointer follows
it, until the target stays under the pointer; only then is the button pressed
and released there. A click starts wherever the last action left the
pointer: a test that needs it elsewhere first moves it there itself.

KESTROVANE_E2E_CLICK_PAUSE_MS waits that long between the last reading and
the press, to show that nothing moves meanwhile; KESTROVANE_E2E_CLICK_HOLD_MS
holds every press that long before its release, as a person holds it. Both
are 0 unless set.
"""

import os
import time

from . import processes

PAUSE = float(os.environ.get('KESTROVANE_E2E_CLICK_PAUSE_MS', '0')) / 1000
HOLD = float(os.environ.get('KESTROVANE_E2E_CLICK_HOLD_MS', '0')) / 1000

# Runs in the page: the element matching arguments[0] scrolled into the view
# where it lies outside it, and no further.
_INTO_VIEW = """
document.querySelector(arguments[0]).scrollIntoView({block: 'nearest', inline: 'nearest', behavior: 'instant'});
"""

# Runs in the page: why a press at the centre of the element matching
# arguments[0] would not click it (another element lies there, or a disabled
# control holds it), or null.
_REFUSAL = """
const el = document.querySelector(arguments[0]);
const box = el.getBoundingClientRect();
const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
if (!hit) return 'nothing lies there';
if (!el.contains(hit)) return `<${hit.tagName.toLowerCase()} class="${hit.getAttribute('class')}"> lies there`;
return el.closest(':disabled, [aria-disabled="true"]') ? 'it is disabled' : null;
"""


def centre(rect):
    """The middle of (left, top, right, bottom), in whole pixels."""
    left, top, right, bottom = rect
    return round((left + right) / 2), round((top + bottom) / 2)


def click(session, css, place, move, press, hold=0, covered=False):
    """Clicks the first element matching `css` where `place` finds it (its
    centre, as a rule), or, with `css` None, the fixed point that `place`
    answers (a spot that no element names, such as the window's menu bar).

    `place()` answers the target's point now, `move(point)` puts the pointer
    there, and `press(seconds)` presses and releases the button, held that
    long (`hold`, or HOLD where longer). The press must reach the target
    itself, and the target must take clicks: the click waits until both hold.
    Unless `covered`: for a target that another element covers on purpose (an
    inert page under a dialog), where the press lands on whatever lies there.
    """
    if css is not None:
        session.execute(_INTO_VIEW, css)
    deadline = time.monotonic() + processes.PATIENCE
    session.settle(css)
    point = place()
    while True:
        move(point)
        session.settle(css)
        now = place()
        why = None
        if now == point and css is not None and not covered:
            why = session.execute(_REFUSAL, css)
        if now == point and why is None:
            break
        if time.monotonic() > deadline:
            raise processes.Timeout(f'no click on {css} at {now}: {why or "it keeps moving"}')
        if why is not None:
            # Until the page's own next change lets the press through; then its place is read again.
            processes.wait_until(lambda: session.execute(_REFUSAL, css) is None, f'a press to reach {css} ({why})')
        point = now
    time.sleep(PAUSE)
    press(max(hold, HOLD))
