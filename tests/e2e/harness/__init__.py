"""End-to-end harness: the real application under a virtual display, driven
through WebKitWebDriver. Standard library only.

    from harness.app import AppTestCase

    class MyTest(AppTestCase):
        def test_something(self):
            self.assertEqual(self.invoke('detect_minecraft_dir'), {'ok': True, 'value': ...})

See README.md in tests/e2e for the parts and how to add a test.
"""
