"""The keyboard's focus in the real application's web view: every control
that Tab reaches lies in sight with its ring whole, and the focus stays on
the page when the control that had it goes away."""

from harness.app import AppTestCase
from harness.processes import Timeout, wait_until

# What the keyboard's focus is on (for the code editor, the editor's box,
# which draws its ring): its name, its box, the ring's box (the outline
# reaches outside the box by offset and width, scaled with the element, or not
# at all when drawn inside), the part of the window in which it can be seen
# (the window itself, cut by every box around it that clips), and its looks.
_FOCUS = """
const el = document.activeElement.closest('.cm-editor') ?? document.activeElement;
const s = getComputedStyle(el);
const box = el.getBoundingClientRect();
const scale = el.offsetWidth ? box.width / el.offsetWidth : 1;
const offset = parseFloat(s.outlineOffset) * scale, width = parseFloat(s.outlineWidth) * scale;
const reach = s.outlineStyle === 'none' ? 0 : Math.max(0, offset + width);
let sight = [0, 0, innerWidth, innerHeight];
for (let node = el.parentElement; node; node = node.parentElement) {
  const ns = getComputedStyle(node);
  if (ns.overflowX === 'visible' && ns.overflowY === 'visible') continue;
  const r = node.getBoundingClientRect();
  const left = r.left + node.clientLeft, top = r.top + node.clientTop;
  const inner = [left, top, left + node.clientWidth, top + node.clientHeight];
  sight = sight.map((v, i) => (i < 2 ? Math.max(v, inner[i]) : Math.min(v, inner[i])));
}
return {
  name: el === document.body ? '<body>' : el.matches('.cm-editor') ? 'code editor'
    : (el.getAttribute('aria-label') || el.getAttribute('title') || el.getAttribute('placeholder') ||
       el.textContent.trim()).slice(0, 40),
  body: el === document.body,
  editor: el.matches('.cm-editor'),
  textField: el.matches('input:not([type="checkbox"]), textarea'),
  box: [box.left, box.top, box.right, box.bottom],
  ring: [box.left - reach, box.top - reach, box.right + reach, box.bottom + reach],
  sight,
  outline: [s.outlineStyle, parseFloat(s.outlineWidth), parseFloat(s.outlineOffset)],
  scale,
  border: s.borderTopColor,
};
"""

_BORDER_FOCUS = """
const probe = document.createElement('span');
probe.style.color = 'var(--color-border-focus)';
document.body.append(probe);
const colour = getComputedStyle(probe).color;
probe.remove();
return colour;
"""

_FOCUS_FIRST_MENU = """
const button = document.querySelector('article [aria-label="Profile actions"]');
button.focus();
return button.closest('article').ariaLabel;
"""

# Eight more files, as "New file" makes them; each opens its name for typing,
# which leaving it confirms.
_EIGHT_NEW_FILES = """
for (let i = 0; i < 8; i++) document.querySelector('[data-testid="file-tabs"] > [title="New file"]').click();
setTimeout(() => document.activeElement.blur());
"""

_SLIDE = 'return document.querySelector(\'[data-testid="onboarding"] [role="dialog"]\').ariaLabel;'

_MINIMUM = (900, 600)
_LARGE = (1920, 1080)


def _accent(pixel):
    """The lime of the ring, not the web view's blue nor a grey surface."""
    r, g, b = pixel
    return g > 120 and g > r + 40 and g > b + 40


def _white(pixel):
    return min(pixel) > 200


class Focus(AppTestCase):
    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()
        self.resize(*_MINIMUM)

    def tearDown(self):
        self.resize(1100, 700)
        super().tearDown()

    def open_page(self, key):
        """The page `key` after a fresh start of the page, the keyboard on the window and nowhere in it."""
        self.session.execute('localStorage.clear();')
        self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': key})
        self.reload()
        wait_until(lambda: self.session.execute(
            'return !!document.querySelector(\'[data-testid="page-area"] button, [data-testid="page-area"] input\');'),
                   f'the page {key} to draw')
        self.focus_main_window()

    def press(self, key, modifiers=()):
        """`key` on the real keyboard; answers the focus once it has moved and the page has settled."""
        # Noted in the page: the control may be gone once the key has done its work.
        self.session.execute('window.__focusBefore = document.activeElement;')
        self.x11.key(key, modifiers=modifiers)
        wait_until(lambda: self.session.execute('return document.activeElement !== window.__focusBefore;'),
                   f'{key} to move the focus')
        return self.settled_focus()

    def settled_focus(self):
        self.session.settle(':focus')  # scrolled into sight, the ring faded in
        return self.session.execute(_FOCUS)

    def screen(self):
        """What the display shows: a reader of the window's pixels at page coordinates, as (r, g, b)."""
        x0, y0, _, _ = self.x11.geometry(self.main_window())
        _, stride, data = self.x11.pixels(self.x11.root)

        def at(x, y):
            i = (y0 + int(y)) * stride + (x0 + int(x)) * 4
            b, g, r = data[i:i + 3]
            return r, g, b
        return at

    def ring_sides_drawn(self, stop):
        """Whether the display shows the accent in the middle of each of the ring's four sides."""
        _, width, offset = (v * stop['scale'] if i else v for i, v in enumerate(stop['outline']))
        left, top, right, bottom = stop['box']
        mid_x, mid_y = (left + right) / 2, (top + bottom) / 2
        out = offset + width / 2  # from the box's edge to the middle of the ring's line
        at = self.screen()

        def near(x, y, dx, dy):
            # Three pixels across the line: the box's edges lie between pixels.
            return any(_accent(at(x + dx * k, y + dy * k)) for k in (-1, 0, 1))
        sides = {
            'left': near(left - out, mid_y, 1, 0),
            'top': near(mid_x, top - out, 0, 1),
            'right': near(right + out - 1, mid_y, 1, 0),
            'bottom': near(mid_x, bottom + out - 1, 0, 1),
        }
        return [side for side, drawn in sides.items() if not drawn]

    def walk(self, expected):
        """Tabs from where the focus is until it comes round or leaves the page,
        checking each stop: in sight, with its ring on the display or, for a
        text field, its focus border; and that the names `expected` are among them."""
        border_focus = self.session.execute(_BORDER_FOCUS)
        stops, seen, faults = [], set(), []
        stop = self.press('Tab')
        for _ in range(80):
            place = stop['name'] + str(stop['box'])
            if stop['body'] or place in seen:
                break
            seen.add(place)
            stops.append(stop)
            faults += self.faults(stop, border_focus)
            stop = self.press_in_editor() if stop['editor'] else self.press('Tab')
        names = [s['name'] for s in stops]
        self.assertEqual(faults, [], self.dumps(names))
        for name in expected:
            self.assertIn(name, names)

    def faults(self, stop, border_focus):
        l, t, r, b = stop['ring']
        sl, st, sr, sb = stop['sight']
        if l < sl - 0.5 or t < st - 0.5 or r > sr + 0.5 or b > sb + 0.5:
            return [(stop['name'], 'out of sight', stop['ring'], stop['sight'])]
        if stop['textField']:
            if stop['outline'][0] != 'none' or stop['border'] != border_focus:
                return [(stop['name'], 'no focus border', stop['outline'], stop['border'])]
            return []
        if stop['outline'][0] != 'solid' or stop['outline'][1] < 2:
            return [(stop['name'], 'no ring', stop['outline'])]
        try:
            # The display shows the web view's drawing a moment later.
            wait_until(lambda: not self.ring_sides_drawn(stop), 'the ring on the display')
        except Timeout:
            return [(stop['name'], 'ring not drawn on', self.ring_sides_drawn(stop), stop['box'], stop['outline'])]
        return []

    def press_in_editor(self):
        """Tab indents in the code editor and keeps the focus there; Escape, then Tab, leaves it."""
        text = 'return document.activeElement.closest(".cm-editor").querySelector(".cm-content").textContent;'
        before = self.session.execute(text)
        self.x11.key('Tab')
        wait_until(lambda: self.session.execute(text) != before, 'Tab to indent in the editor')
        self.assertTrue(self.session.execute('return !!document.activeElement.closest(".cm-editor");'))
        self.x11.key('Escape')
        return self.press('Tab')

    def test_every_stop_of_tab_lies_in_sight_with_its_ring_whole(self):
        for size in (_MINIMUM, _LARGE):
            with self.subTest(size=size):
                self.resize(*size)
                self.open_page('dashboard')
                self.walk(['Minimize', 'Maximize', 'Close', 'Home', 'Settings', 'Launch'])
                self.save_screenshot(f'e2e-focus-home-{size[0]}.png')

                self.open_page('publish')
                self.walk(['Your name', 'Select a .jar file'])

                self.open_page('mod-creator')
                self.session.execute(_EIGHT_NEW_FILES)
                wait_until(lambda: self.session.execute(
                    'return document.querySelectorAll(\'[role="tab"]\').length === 10 && '
                    '!document.querySelector(\'[data-testid="explorer"] input\');'), 'ten files, all named')
                last = self.session.execute(
                    'return Array.from(document.querySelectorAll(\'[role="tab"]\')).pop().textContent;')
                self.walk([last, f'Close {last}', 'Build'])
                self.save_screenshot(f'e2e-focus-create-{size[0]}.png')

                self.open_page('profiles')
                self.session.execute('document.querySelector(\'[data-testid="page-area"] header button\').click();')
                wait_until(lambda: self.session.execute(
                    'return !!document.activeElement.closest(\'[role="dialog"]\');'), 'the dialog to take the focus')
                self.settled_focus()
                self.walk(['Create profile', 'e.g. Survival Pack', 'Close'])

    def test_the_chosen_swatch_shows_its_white_ring_and_the_focus_ring_round_it(self):
        self.open_page('profiles')
        self.session.execute('document.querySelector(\'[data-testid="page-area"] header button\').click();')
        wait_until(lambda: self.session.execute('return !!document.activeElement.closest(\'[role="dialog"]\');'),
                   'the dialog to take the focus')
        self.session.execute('document.querySelector(\'[aria-label="Color"] [aria-pressed="true"]\').focus();')
        self.x11.key('Right')  # a key, so the keyboard leads; the focus stays
        wait_until(lambda: self.session.execute('return document.documentElement.hasAttribute("data-keyboard");'),
                   'the keyboard to lead')
        chosen = self.settled_focus()
        left, top, right, _ = chosen['box']

        def column():
            # Up from the swatch's top: first its white ring, then, further out, the accent.
            at = self.screen()
            pixels = [at((left + right) / 2, top - k) for k in range(1, 14)]
            white = next((k for k, p in enumerate(pixels) if _white(p)), None)
            accent = next((k for k, p in enumerate(pixels) if _accent(p)), None)
            return pixels, white is not None and accent is not None and white < accent
        try:
            # The display shows the web view's drawing a moment later.
            wait_until(lambda: column()[1], 'both rings on the display')
        except Timeout:
            pass
        self.save_screenshot('e2e-focus-chosen-swatch.png')
        pixels, in_order = column()
        self.assertTrue(in_order, pixels)

    def test_the_focus_stays_on_the_page_when_its_control_goes(self):
        with self.subTest('a closed tab'):
            self.open_page('mod-creator')
            for closing, beside in (('MyMod.java', 'fabric.mod.json'), ('fabric.mod.json', 'New file')):
                self.session.execute('document.querySelector(`[aria-label="Close ${arguments[0]}"]`).focus();', closing)
                stop = self.press('Return')
                self.assertFalse(stop['body'])
                self.assertEqual(stop['name'], beside)

        with self.subTest('a deleted profile'):
            self.open_page('profiles')
            cards = 'return Array.from(document.querySelectorAll("article"), (a) => a.ariaLabel);'
            names = self.session.execute(cards)
            going = self.session.execute(_FOCUS_FIRST_MENU)
            at = names.index(going)
            beside = names[at + 1] if at + 1 < len(names) else names[at - 1]
            self.x11.key('Return')  # opens the menu; the focus stays on its button
            wait_until(lambda: self.session.execute('return !!document.querySelector(\'[role="menu"]\');'),
                       'the menu')
            self.assertEqual(self.press('Tab')['name'], 'Duplicate')
            self.assertEqual(self.press('Tab')['name'], 'Delete')
            stop = self.press('Return')
            self.assertFalse(stop['body'])
            self.assertNotIn(going, self.session.execute(cards))
            self.assertEqual(self.session.execute('return document.activeElement.closest("article")?.ariaLabel;'),
                             beside)

        with self.subTest('onboarding'):
            self.open_page('dashboard')
            self.session.execute('localStorage.removeItem("kv:onboarding.complete");')
            self.reload()
            wait_until(lambda: self.session.execute(
                'return !!document.activeElement.closest(\'[data-testid="onboarding"]\');'), 'the onboarding')
            for _ in range(4):
                title = self.session.execute(_SLIDE)
                self.x11.key('Return')
                wait_until(lambda: self.session.execute(_SLIDE) != title, 'the next slide')
            wait_until(lambda: 'Get started' in self.session.execute('return document.activeElement.textContent;'),
                       'the last slide')
            stop = self.press('Return')
            self.assertFalse(stop['body'])
            self.assertTrue(self.session.execute(
                'return !!document.activeElement.closest(\'[data-testid="page-area"]\');'), stop['name'])
