"""The security policy and the serving of the embedded files, as the web view
sees them."""

from harness.app import OWN_ORIGIN, AppTestCase

# A 1x1 transparent PNG.
PIXEL_PNG = bytes.fromhex(
    '89504e470d0a1a0a0000000d4948445200000001000000010806000000'
    '1f15c4890000000d49444154789c6360000002000001e221bc330000000049454e44ae426082')
PIXEL_DATA_URL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgAAIAAAHiIbwzAAAAAElFTkSuQmCC'

_LOAD_IMAGE = """
const [src, done] = arguments;
const img = new Image();
img.onload = () => done({loaded: true, width: img.naturalWidth});
img.onerror = () => done({loaded: false});
img.src = src;
document.body.appendChild(img);
"""


class PagePolicy(AppTestCase):
    def setUp(self):
        if self.session.url != f'{OWN_ORIGIN}/index.html':
            self.session.navigate(f'{OWN_ORIGIN}/index.html')
            self.wait_for_front_end()

    def test_inline_scripts_do_not_run_but_inline_styles_apply(self):
        ran = self.session.execute_async("""
            const done = arguments[0];
            window.__inlineRan = false;
            const script = document.createElement('script');
            script.textContent = 'window.__inlineRan = true;';
            document.body.appendChild(script);
            setTimeout(() => done(window.__inlineRan), 300);""")
        self.assertFalse(ran)
        color = self.session.execute("""
            const p = document.createElement('p');
            p.setAttribute('style', 'color: rgb(1, 2, 3)');
            document.body.appendChild(p);
            return getComputedStyle(p).color;""")
        self.assertEqual(color, 'rgb(1, 2, 3)')

    def test_images_load_only_from_the_application_and_data_addresses(self):
        foreign = self.pages.page('/pixel.png', PIXEL_PNG, content_type='image/png')
        self.assertEqual(self.session.execute_async(_LOAD_IMAGE, foreign), {'loaded': False})
        self.assertFalse(self.pages.requested('/pixel.png'), 'the policy let the request out')
        self.assertEqual(self.session.execute_async(_LOAD_IMAGE, PIXEL_DATA_URL), {'loaded': True, 'width': 1})
        self.assertEqual(self.session.execute_async(_LOAD_IMAGE, '/kestrovane-preset.png'),
                         {'loaded': True, 'width': 1024})

    def test_connections_go_only_to_the_application_and_its_services(self):
        target = self.pages.page('/data.json', '{}', content_type='application/json')
        outcome = self.session.execute_async(
            "const [url, done] = arguments; fetch(url).then(() => done('fetched'), (e) => done('refused'));", target)
        self.assertEqual(outcome, 'refused')
        self.assertFalse(self.pages.requested('/data.json'))

    def test_pages_carry_the_policy_and_every_file_its_type(self):
        served = self.session.execute_async("""
            const done = arguments[0];
            const style = document.querySelector('link[rel=stylesheet]').getAttribute('href');
            const script = document.querySelector('script[type=module]').getAttribute('src');
            const head = (r) => ({type: r.headers.get('content-type'), policy: r.headers.get('content-security-policy')});
            Promise.all(['/', '/settings', style, script, '/kestrovane-preset.png'].map((p) => fetch(p).then(head)))
              .then(done, (e) => done(String(e)));""")
        page, fallback, style, script, picture = served
        self.assertEqual(page['type'], 'text/html')
        self.assertEqual(fallback, page)
        directives = [d.strip() for d in page['policy'].split(';')]
        self.assertIn("default-src 'self'", directives)
        self.assertIn("style-src 'self' 'unsafe-inline'", directives)
        self.assertIn("font-src 'self'", directives)
        script_src = [d for d in directives if d.startswith('script-src ')]
        self.assertEqual(len(script_src), 1)
        sources = script_src[0].split()[1:]
        self.assertEqual(sources[0], "'self'")
        self.assertTrue(sources[1:] and all(s.startswith("'sha256-") and len(s) == 53 for s in sources[1:]), sources)
        self.assertEqual(style, {'type': 'text/css', 'policy': None})
        self.assertEqual(script, {'type': 'text/javascript', 'policy': None})
        self.assertEqual(picture, {'type': 'image/png', 'policy': None})

    def test_an_unknown_path_shows_the_entry_page(self):
        self.session.navigate(f'{OWN_ORIGIN}/settings')
        self.wait_for_front_end()
        self.assertEqual(self.session.execute('return location.pathname;'), '/settings')
        self.assertTrue(self.invoke('detect_fabric_dir')['ok'])
