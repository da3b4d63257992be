"""The real keyboard in the real application's web view, in the Profiles
dialog opened with the pointer, at the minimum window: Tab and Shift+Tab stay
inside it, and every control they reach shows a ring that can be seen."""

from harness.app import AppTestCase
from harness.processes import wait_until

_DIALOG = '[role="dialog"][aria-labelledby="create-profile-title"]'
_NEW_PROFILE = '[data-testid="page-area"] header button'

# After each Tab has run past every listener of the page: whether the focus
# lies inside the dialog, and the focused control's name.
_RECORD_TABS = """
window.__tabs = [];
window.addEventListener('keydown', (e) => {
  if (e.key !== 'Tab' && e.code !== 'Tab') return;
  const el = document.activeElement;
  const name = el ? el.getAttribute('aria-label') || el.getAttribute('placeholder') || el.textContent : null;
  window.__tabs.push([!!el && !!el.closest(arguments[0]), name]);
});
"""

# Any CSS colour as the canvas paints it: [r, g, b, a], 0 to 255.
_PAINT = """
const paint = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
const rgba = (css) => {
  paint.clearRect(0, 0, 1, 1);
  paint.fillStyle = css;
  paint.fillRect(0, 0, 1, 1);
  return Array.from(paint.getImageData(0, 0, 1, 1).data);
};
"""

# How the focused control looks once its transitions have run (the ring's
# colour fades in): its ring (outline), its top border, its box, and the
# surface the ring lies on (the backgrounds of its ancestors, laid over one
# another). Null while the focus is still on the control before, or moving.
_FOCUSED_LOOK = _PAINT + """
const [before] = arguments;
const el = document.activeElement;
if (!el || el === before || el.getAnimations().some((a) => a.playState !== 'finished')) return null;
const surface = () => {
  const layers = [];
  for (let node = el.parentElement; node; node = node.parentElement) {
    const [r, g, b, a] = rgba(getComputedStyle(node).backgroundColor);
    if (a > 0) layers.unshift([r, g, b, a / 255]);
    if (a === 255) break;
  }
  return layers.reduce((under, [r, g, b, a]) => under.map((c, i) => [r, g, b][i] * a + c * (1 - a)), [0, 0, 0]);
};
const s = getComputedStyle(el);
const box = el.getBoundingClientRect();
return {
  element: el,
  name: el.getAttribute('aria-label') || el.getAttribute('placeholder') || el.textContent.trim(),
  textField: el.matches('input:not([type="checkbox"]), textarea'),
  outline: [s.outlineStyle, parseFloat(s.outlineWidth), parseFloat(s.outlineOffset)],
  outlineColour: rgba(s.outlineColor),
  border: rgba(s.borderTopColor),
  surface: surface(),
  box: [box.left, box.top, box.right, box.bottom],
};
"""

_MINIMUM = (900, 600)


def _luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two sRGB colours, as WCAG reckons it."""
    light, dark = sorted((_luminance(a), _luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class KeyboardInDialogs(AppTestCase):
    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()
        self.resize(*_MINIMUM)

    def tearDown(self):
        self.resize(1100, 700)
        super().tearDown()

    def open_profiles_dialog_with_a_click(self):
        self.session.execute('localStorage.clear();')
        self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': 'profiles'})
        self.reload()
        wait_until(lambda: self.session.execute("return document.querySelectorAll('article').length === 3;"),
                   'the three profiles')
        self.focus_main_window()
        self.pointer_click(_NEW_PROFILE)
        wait_until(lambda: self.session.execute('return !!document.activeElement.closest(arguments[0]);', _DIALOG),
                   'the focus inside the create dialog')

    def close_dialog(self):
        self.session.click(f'{_DIALOG} button[aria-label="Close"]')
        wait_until(lambda: self.session.execute('return !document.querySelector(arguments[0]);', _DIALOG),
                   'the dialog to close')
        wait_until(lambda: self.session.execute(
            'return document.activeElement === document.querySelector(arguments[0]);', _NEW_PROFILE),
                   'the focus back on "New profile"')

    def test_tab_and_shift_tab_stay_inside_the_open_profiles_dialog(self):
        self.open_profiles_dialog_with_a_click()
        self.session.execute(_RECORD_TABS, _DIALOG)
        # Seventeen controls: twenty Tabs go round once, six Shift+Tabs back over the start.
        presses = [()] * 20 + [('Shift_L',)] * 6
        for modifiers in presses:
            self.x11.key('Tab', modifiers=modifiers)

        def every_tab():
            tabs = self.session.execute('return window.__tabs;')
            return tabs if len(tabs) == len(presses) else None
        seen = wait_until(every_tab, 'every Tab to reach the page')
        self.assertEqual([name for inside, name in seen if not inside], [], seen)
        self.assertIn('Create profile', [name for _, name in seen])
        self.assertTrue(self.session.execute(
            "return !!document.querySelector('[data-testid=\"frame\"]').closest('[inert]');"))
        self.save_screenshot('e2e-profiles-dialog-keyboard.png')
        self.close_dialog()

    def test_every_control_that_tab_reaches_after_a_click_shows_a_ring(self):
        self.open_profiles_dialog_with_a_click()
        self.session.settle()  # the dialog has faded and scaled in
        # Seventeen controls: once round, back to the close button the dialog began on.
        focused = []
        for step in range(17):
            before = self.session.execute('return document.activeElement;')
            self.x11.key('Tab')
            wait_until(lambda: self.session.execute(_FOCUSED_LOOK, before), f'Tab {step + 1} to move the focus')
            self.session.settle(':focus')  # the ring's colour fades in
            focused.append(self.session.execute(_FOCUSED_LOOK, before))
        for f in focused:
            del f['element']

        faint, fields = [], []
        for f in focused:
            if f['textField']:
                fields.append((f['name'], f['outline'][0], f['border']))
                continue
            style, width, _ = f['outline']
            ratio = contrast(f['outlineColour'], f['surface'])
            if style != 'solid' or width < 2 or ratio < 3:
                faint.append((f['name'], f['outline'], f['outlineColour'], f['surface'], round(ratio, 2)))
        self.assertEqual(faint, [], self.dumps(focused))
        self.assertIn('Create profile', [f['name'] for f in focused])
        # Text fields keep the theme's focus border and draw no ring.
        border_focus = self.session.execute(
            _PAINT + "return rgba(getComputedStyle(document.documentElement).getPropertyValue('--color-border-focus'));")
        self.assertEqual(fields, [('e.g. Survival Pack', 'none', border_focus),
                                  ('Brief description...', 'none', border_focus)])

        # And the display shows it: left of the focused close button, in its ring, the accent.
        close = focused[-1]
        self.assertEqual(close['name'], 'Close')
        _, width, offset = close['outline']
        left, top, _, bottom = self.screen_rect(':focus')
        at = (round(left - offset - width / 2), round((top + bottom) / 2))

        def ring_drawn():
            _, stride, data = self.x11.pixels(self.x11.root)
            b, g, r = data[at[1] * stride + at[0] * 4:at[1] * stride + at[0] * 4 + 3]
            # Green, the accent (not the web view's blue), and plain against the surface.
            return g > max(r, b) and contrast((r, g, b), close['surface']) >= 3
        wait_until(ring_drawn, f'the ring drawn on the display at {at}')
        self.save_screenshot('e2e-profiles-dialog-focus-ring.png')
        self.close_dialog()
