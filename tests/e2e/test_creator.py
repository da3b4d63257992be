"""The Create page in the real application's web view: its module arrives only
when the page is first shown, the editor takes what the real keyboard types,
and Build gives its verdict."""


from harness.app import AppTestCase
from harness.processes import wait_until

_CREATOR_MODULE = "return !!document.querySelector('link[rel=\"modulepreload\"][href*=\"/assets/ModCreator-\"]');"

_EDITOR = "return !!document.querySelector('[data-page=\"mod-creator\"] .cm-content');"
_EDITOR_LINES = "return [...document.querySelectorAll('.cm-content .cm-line')].map((l) => l.textContent);"

_TOOLBAR = """
const buttons = [...document.querySelectorAll('[data-page="mod-creator"] button')];
const problems = buttons.find((b) => b.querySelector('.lucide-bug'));
const build = buttons.find((b) => b.querySelector('.lucide-play'));
const bar = document.querySelector('[data-page="mod-creator"] [role="status"]');
return {problems: problems.textContent, build: build.textContent, building: build.disabled,
        verdict: bar ? bar.textContent : null, failed: bar ? bar.className.includes('red') : null};
"""

# The problems panel's rows: message and place.
_PROBLEMS = """
return [...document.querySelectorAll('[data-testid="problems-panel"] li')].map(
  (row) => [...row.querySelectorAll('span')].map((s) => s.textContent));
"""


class CreatePage(AppTestCase):
    def setUp(self):
        self.fresh_game_with_fabric()
        self.show_own_page()
        self.session.execute("localStorage.clear();")
        self.set_storage({'kv:onboarding.complete': 'true', 'app:currentPage': 'dashboard'})
        self.reload()

    def toolbar(self):
        return self.session.execute(_TOOLBAR)

    def editor_lines(self):
        return self.session.execute(_EDITOR_LINES)

    def wait_for_toolbar(self, what, **expected):
        def matches():
            shown = self.toolbar()
            return shown if expected.items() <= shown.items() else None
        return wait_until(matches, what)

    def test_the_page_arrives_on_demand_and_builds_what_the_keyboard_typed(self):
        # Home is up; the creator's module has not been asked for.
        wait_until(lambda: self.session.execute("return !!document.querySelector('[data-testid=\"page-area\"] h1');"),
                   'Home to draw')
        self.assertFalse(self.session.execute(_CREATOR_MODULE))
        self.assertFalse(self.session.execute("return !!document.querySelector('.cm-editor');"))

        self.session.click('button[aria-label="Create"]')
        wait_until(lambda: self.session.execute(_EDITOR), 'the editor')
        self.assertTrue(self.session.execute(_CREATOR_MODULE))
        self.assertEqual(self.session.execute("return localStorage.getItem('app:currentPage');"), 'mod-creator')
        self.assertEqual(self.editor_lines()[0], 'package com.example;')
        self.assertEqual(self.toolbar()['problems'], '1 error')

        # The real keyboard: a new line after the first one.
        self.focus_main_window()
        # Past the end of the line's text.
        self.pointer_click('.cm-content .cm-line', at=lambda rect: (round(rect[2]) - 4, round((rect[1] + rect[3]) / 2)))
        wait_until(lambda: self.session.execute("return document.activeElement.classList.contains('cm-content');"),
                   'the editor to take the focus')
        self.x11.key('End')
        self.x11.type_text('\nreturn done')
        wait_until(lambda: self.editor_lines()[:3] == ['package com.example;', 'return done', ''],
                   'the typed line in the editor')
        self.wait_for_toolbar('two errors in the shown file', problems='2 errors')
        self.assertEqual(self.session.execute(_PROBLEMS), [['Missing semicolon', 'Ln 2, Col 11'],
                                                            ['Missing semicolon', 'Ln 23, Col 18']])

        self.session.click('[data-page="mod-creator"] button:has(.lucide-play)')
        self.wait_for_toolbar('the verdict', building=False, verdict='Build failed — 2 errors', failed=True)
        # For the picture: the whole page from its toolbar, the pointer off the sidebar.
        self.session.execute("document.querySelector('[data-testid=\"page-area\"]').scrollTop = 0;")
        x, y, _, _ = self.x11.geometry(self.main_window())
        self.x11.move_pointer(x + 900, y + 600)
        self.save_screenshot('app-creator-build.png')

        # The whole file replaced by a class with nothing to find.
        self.x11.key('a', modifiers=('Control_L',))
        self.x11.type_text('class Done')
        wait_until(lambda: self.editor_lines() == ['class Done'], 'the replaced text')
        self.wait_for_toolbar('a clean file', problems='Clean')
        self.session.click('[data-page="mod-creator"] button:has(.lucide-play)')
        state = self.wait_for_toolbar('the second verdict', building=False,
                                      verdict='Build succeeded — no issues found')
        self.assertFalse(state['failed'])
