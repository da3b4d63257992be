"""My Mods in the real application: the cards come from the real game mods
folder through the bridge, and switching a mod on or off and deleting it
change the real files."""

import base64
import decimal
import io
import json
import os
import shutil
import struct
import time
import zipfile
import zlib

from harness.app import OWN_ORIGIN, AppTestCase
from harness.processes import wait_until

SODIUM = 'sodium-fabric-0.6.0+mc1.21.4.jar'
LITHIUM_OFF = 'lithium-fabric-mc1.21.4-0.14.3.jar.disabled'
FABRIC_API = 'fabric-api-0.110.0+1.21.4.jar'
NOT_MODS = ('options.txt', 'shaders.zip', 'OLD.JAR')  # in the mods folder, never listed


def png(width, height, rgb):
    """A one-colour PNG picture."""
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    rows = b''.join(b'\0' + bytes(rgb) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


# Browse remembers a picture like this one for a file it installed.
PICTURE = 'data:image/png;base64,' + base64.b64encode(png(8, 8, (0x84, 0xcc, 0x16))).decode()

# The cards as the player reads them, in the page's order.
_CARDS = """
return [...document.querySelectorAll('[data-testid="mod-card"]')].map((card) => {
  const toggle = card.querySelector('button[aria-label^="Turn "]');
  const picture = card.querySelector('img');
  const texts = [...card.querySelectorAll('span, div')].filter((e) => e.children.length === 0).map((e) => e.textContent);
  return {
    filename: toggle.getAttribute('aria-label').replace(/^Turn (on|off) /, ''),
    switch: toggle.textContent.trim(),
    texts,
    picture: picture ? picture.getAttribute('src') : null,
  };
});
"""

_HEADER = """
const heading = [...document.querySelectorAll('h1')].find((h) => h.textContent === 'My mods');
return heading ? heading.nextElementSibling.textContent : null;
"""


# Nothing left to arrive: the frame's own figures and the pictures.
_ARRIVED = """
const area = document.querySelector('[data-testid="page-area"]');
return area.scrollHeight <= area.clientHeight && /\\b3 mods\\b/.test(document.body.innerText) &&
  [...document.images].every((i) => i.complete && i.naturalWidth > 0);
"""


def write_jar(path, mod_id, padding):
    """A small Fabric mod: its metadata and some stored (incompressible-looking) bytes."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, 'w') as jar:
        jar.writestr('fabric.mod.json', json.dumps({'schemaVersion': 1, 'id': mod_id, 'version': '1.0.0'}))
        jar.writestr(f'{mod_id}.bin', os.urandom(padding), compress_type=zipfile.ZIP_STORED)
    with open(path, 'wb') as f:
        f.write(data.getvalue())


def size_text(size):
    """The page's size text (one decimal, halves rounded up as JavaScript's toFixed does for exact values)."""
    one = decimal.Decimal('0.1')
    if size >= 1048576:
        return f'{(decimal.Decimal(size) / 1048576).quantize(one, decimal.ROUND_HALF_UP)} MB'
    return f'{(decimal.Decimal(size) / 1024).quantize(one, decimal.ROUND_HALF_UP)} KB'


class MyModsPage(AppTestCase):
    def setUp(self):
        self.mods = os.path.join(self.appdata, '.minecraft', 'mods')
        self.store = os.path.join(self.config_home, 'Kestrovane', 'mods')
        self.fresh_game_with_fabric()
        shutil.rmtree(self.store, ignore_errors=True)
        os.makedirs(self.mods)
        os.makedirs(self.store)
        now = time.time()
        for name, mod_id, padding, age_hours in ((SODIUM, 'sodium', 1_200_000, 0), (LITHIUM_OFF, 'lithium', 700, 36),
                                                 (FABRIC_API, 'fabric-api', 90_000, 72)):
            write_jar(os.path.join(self.mods, name), mod_id, padding)
            os.utime(os.path.join(self.mods, name), (now - age_hours * 3600, now - age_hours * 3600))
        for name in (SODIUM, FABRIC_API):  # installed from Browse: the mod store keeps a copy
            shutil.copyfile(os.path.join(self.mods, name), os.path.join(self.store, name))
        for name in NOT_MODS:
            with open(os.path.join(self.mods, name), 'w') as f:
                f.write('x')

        self.show_own_page()
        self.set_storage({
            'kv:onboarding.complete': 'true',
            'app:currentPage': 'my-mods',
            'mod_meta': json.dumps({FABRIC_API: {'name': 'Fabric API', 'thumbnailUrl': PICTURE},
                                    SODIUM: {'name': 'Sodium', 'thumbnailUrl': ''}}),
        })
        self.reload()
        self.wait_for_header('3 installed · 2 active')

    def cards(self):
        return self.session.execute(_CARDS)

    def wait_for_header(self, text):
        wait_until(lambda: self.session.execute(_HEADER) == text, f'the header to read {text!r}')

    def test_lists_the_game_mods_folder_with_names_badges_sizes_and_ages(self):
        listed = [n for n in os.listdir(self.mods) if n.endswith(('.jar', '.jar.disabled'))]
        cards = self.cards()
        self.assertEqual([c['filename'] for c in cards], listed)  # the folder's own order
        size = {n: size_text(os.path.getsize(os.path.join(self.mods, n))) for n in listed}
        expected = {  # the letter tile's letter first, where a card has no picture
            SODIUM: {'switch': 'On', 'picture': None,
                     'texts': ['S', 'sodium fabric 0.6.0+mc1.21.4', 'v1.21.4', size[SODIUM], 'Today']},
            LITHIUM_OFF: {'switch': 'Off', 'picture': None,
                          'texts': ['L', 'lithium fabric mc1.21.4 0.14.3', 'v0.14.3', size[LITHIUM_OFF], 'Yesterday']},
            FABRIC_API: {'switch': 'On', 'picture': PICTURE,
                         'texts': ['fabric api 0.110.0+1.21.4', 'v0.110.0+1.21.4', size[FABRIC_API], '3d ago']},
        }
        for card in cards:
            with self.subTest(card=card['filename']):
                self.assertEqual({k: card[k] for k in ('switch', 'picture', 'texts')}, expected[card['filename']])
        self.assertEqual(size[SODIUM][-2:], 'MB')
        self.save_settled_screenshot('app-my-mods.png')

    def save_settled_screenshot(self, name):
        """The whole page in a window tall enough for the cards, once the frame's
        own figures have arrived, the pictures are drawn and nothing moves."""
        try:
            self.resize(1100, 1000)
            x, y, _, _ = self.x11.geometry(self.main_window())
            self.x11.move_pointer(x + 600, y + 120)  # over the header: no card hovered, the sidebar closed
            wait_until(lambda: self.session.execute(_ARRIVED), 'the figures and the pictures')
            self.save_screenshot(name)
        finally:
            self.resize(1100, 700)

    def test_switching_renames_the_real_file_and_the_counts_follow(self):
        with open(os.path.join(self.mods, SODIUM), 'rb') as f:
            sodium = f.read()
        self.session.click(f'button[aria-label="Turn off {SODIUM}"]')
        self.wait_for_header('3 installed · 1 active')
        self.assertFalse(os.path.exists(os.path.join(self.mods, SODIUM)))
        with open(os.path.join(self.mods, SODIUM + '.disabled'), 'rb') as f:
            self.assertEqual(f.read(), sodium)
        self.assertTrue(os.path.exists(os.path.join(self.store, SODIUM)))  # the store copy stays as it was

        lithium = LITHIUM_OFF.removesuffix('.disabled')
        self.session.click(f'button[aria-label="Turn on {LITHIUM_OFF}"]')
        self.wait_for_header('3 installed · 2 active')
        self.assertEqual(sorted(os.listdir(self.mods)), sorted([SODIUM + '.disabled', lithium, FABRIC_API, *NOT_MODS]))
        switches = {c['filename']: c['switch'] for c in self.cards()}
        self.assertEqual(switches, {SODIUM + '.disabled': 'Off', lithium: 'On', FABRIC_API: 'On'})

        # Its picture was remembered under the enabled name only.
        self.session.click(f'button[aria-label="Turn off {FABRIC_API}"]')
        self.wait_for_header('3 installed · 1 active')
        card = next(c for c in self.cards() if c['filename'] == FABRIC_API + '.disabled')
        self.assertEqual((card['picture'], card['texts'][0]), (None, 'F'))

    def test_deleting_removes_the_game_file_and_its_store_copy(self):
        card = f'[data-testid="mod-card"]:has(button[aria-label="Delete {FABRIC_API}"])'
        delete = f'button[aria-label="Delete {FABRIC_API}"]'
        opacity = f'return getComputedStyle(document.querySelector(\'{delete}\')).opacity;'
        self.assertEqual(self.session.execute(opacity), '0')
        # The delete button shows only while the real pointer is over the card.
        self.x11.move_pointer(*self.screen_point(card))
        wait_until(lambda: self.session.execute(opacity) == '1', 'the delete button to show')
        self.pointer_click(delete)
        self.wait_for_header('2 installed · 1 active')

        self.assertEqual(sorted(os.listdir(self.mods)), sorted([SODIUM, LITHIUM_OFF, *NOT_MODS]))
        self.assertEqual(os.listdir(self.store), [SODIUM])
        self.assertEqual([c['filename'] for c in self.cards()], [n for n in os.listdir(self.mods)
                                                                 if n in (SODIUM, LITHIUM_OFF)])
        stored = json.loads(self.session.execute("return localStorage.getItem('mod_meta');"))
        self.assertEqual(stored, {SODIUM: {'name': 'Sodium', 'thumbnailUrl': ''}})

    def test_a_file_gone_behind_the_pages_back_shows_the_systems_text(self):
        os.remove(os.path.join(self.mods, SODIUM))
        self.session.click(f'button[aria-label="Turn off {SODIUM}"]')
        banner = wait_until(lambda: self.session.execute(
            "const b = document.querySelector('[role=\"alert\"] span'); return b && b.textContent;"),
            'the error banner')
        refusal = self.invoke('toggle_mod', {'modFilename': SODIUM})
        self.assertFalse(refusal['ok'])
        self.assertEqual(banner, f'Failed to toggle {SODIUM}: {refusal["error"]}')
        self.assertIn('No such file or directory', banner)
        # Nothing else changed: the list was not reloaded.
        self.assertEqual(self.session.execute(_HEADER), '3 installed · 2 active')
        self.assertEqual(len(self.cards()), 3)
        self.pointer_click('[role="alert"] button')
        wait_until(lambda: self.session.execute("return !document.querySelector('[role=\"alert\"]');"),
                   'the banner to go')
