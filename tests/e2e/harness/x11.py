"""What the tests read from and do to the X display directly (libX11, libXtst
and libXfixes through ctypes): window-manager state, frame extents, the
pointer and its cursor."""

import ctypes
import ctypes.util
import struct
import time
import zlib

_x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
_xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
_xfixes = ctypes.CDLL(ctypes.util.find_library('Xfixes') or 'libXfixes.so.3')

Window = ctypes.c_ulong
Atom = ctypes.c_ulong

_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = Window
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = Atom
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetAtomName.restype = ctypes.c_void_p
_x.XGetAtomName.argtypes = [ctypes.c_void_p, Atom]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
    ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XGetGeometry.argtypes = [
    ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint)]
_x.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XKeycodeToKeysym.restype = ctypes.c_ulong
_x.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]

# Key names of the characters that are not their own name.
_KEY_NAMES = {'/': 'slash', '.': 'period', '-': 'minus', '_': 'underscore', ' ': 'space', '~': 'asciitilde',
              '\n': 'Return'}

_x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(Window), ctypes.POINTER(ctypes.c_int)]
_x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                          ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
_x.XCreateSimpleWindow.restype = Window
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x.XConvertSelection.argtypes = [ctypes.c_void_p, Atom, Atom, Atom, Window, ctypes.c_ulong]
_x.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_void_p]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                ('root', Window), ('class_', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int), ('backing_planes', ctypes.c_ulong),
                ('backing_pixel', ctypes.c_ulong), ('save_under', ctypes.c_int), ('colormap', ctypes.c_ulong),
                ('map_installed', ctypes.c_int), ('map_state', ctypes.c_int), ('all_event_masks', ctypes.c_long),
                ('your_event_mask', ctypes.c_long), ('do_not_propagate_mask', ctypes.c_long),
                ('override_redirect', ctypes.c_int), ('screen', ctypes.c_void_p)]


class _SelectionEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('requestor', Window), ('selection', Atom), ('target', Atom),
                ('property', Atom), ('time', ctypes.c_ulong), ('pad', ctypes.c_long * 24)]


class _CursorImage(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort), ('height', ctypes.c_ushort),
                ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort), ('cursor_serial', ctypes.c_ulong),
                ('pixels', ctypes.c_void_p), ('atom', Atom), ('name', ctypes.c_char_p)]


_xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
_xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(_WindowAttributes)]
_IS_VIEWABLE = 2
_INPUT_OUTPUT = 1
_SELECTION_NOTIFY = 31

_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]


class _XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.c_void_p), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int),
                ('red_mask', ctypes.c_ulong), ('green_mask', ctypes.c_ulong), ('blue_mask', ctypes.c_ulong),
                ('obdata', ctypes.c_void_p), ('create_image', ctypes.c_void_p), ('destroy_image', ctypes.c_void_p)]


_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF

_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)  # a window may go at any moment
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_ignore_errors)

_ANY_PROPERTY_TYPE = 0
_NOT_MENUS = {'_NET_WM_WINDOW_TYPE_TOOLTIP', '_NET_WM_WINDOW_TYPE_NOTIFICATION', '_NET_WM_WINDOW_TYPE_DND'}
_SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)
_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', Window), ('message_type', Atom), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5), ('pad', ctypes.c_long * 12)]


class X11:
    def __init__(self, display_name):
        self.display = _x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f'cannot open X display {display_name}')
        self.root = _x.XDefaultRootWindow(self.display)
        self._requestor = None  # a window of ours that selections are copied to
        self._asked = False

    def close(self):
        if self.display:
            _x.XCloseDisplay(self.display)
            self.display = None

    def atom(self, name):
        return _x.XInternAtom(self.display, name.encode(), 0)

    def atom_name(self, atom):
        raw = _x.XGetAtomName(self.display, atom)
        if not raw:
            return ''
        name = ctypes.cast(raw, ctypes.c_char_p).value.decode()
        _x.XFree(raw)
        return name

    def _property(self, window, name):
        actual_type, actual_format = Atom(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = _x.XGetWindowProperty(self.display, window, self.atom(name), 0, 4096, 0, _ANY_PROPERTY_TYPE,
                                       ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None, []
        try:
            if actual_format.value == 32:  # 32-bit items come as C longs
                items = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
            elif actual_format.value == 8:
                items = ctypes.string_at(data, count.value)
            else:
                items = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ushort))[:count.value])
        finally:
            _x.XFree(data)
        return actual_format.value, items

    def cardinals(self, window, name):
        fmt, items = self._property(window, name)
        return items if fmt == 32 else []

    def atoms(self, window, name):
        return [self.atom_name(a) for a in self.cardinals(window, name)]

    def text(self, window, name):
        fmt, items = self._property(window, name)
        return items.decode('utf-8', 'replace') if fmt == 8 else ''

    def window_manager_running(self):
        return bool(self.cardinals(self.root, '_NET_SUPPORTING_WM_CHECK'))

    def client_windows(self):
        return self.cardinals(self.root, '_NET_CLIENT_LIST')

    def title(self, window):
        return self.text(window, '_NET_WM_NAME') or self.text(window, 'WM_NAME')

    def find_window(self, title):
        for window in self.client_windows():
            if self.title(window) == title:
                return window
        return None

    def geometry(self, window):
        """(x, y, width, height) of the window's inside, in root coordinates."""
        root, x, y = Window(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not _x.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                               ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = Window()
        _x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(child))
        return x.value, y.value, width.value, height.value

    def state(self, window):
        """The window manager's _NET_WM_STATE atoms without their prefix."""
        return {name.removeprefix('_NET_WM_STATE_') for name in self.atoms(window, '_NET_WM_STATE')}

    def frame_extents(self, window):
        """(left, right, top, bottom) that the window manager adds around the window."""
        return tuple(self.cardinals(window, '_NET_FRAME_EXTENTS'))

    def asks_for_decorations(self, window):
        """What the window's Motif hints say of decorations (True when it sets none)."""
        hints = self.cardinals(window, '_MOTIF_WM_HINTS')
        if len(hints) < 3 or not hints[0] & 2:  # MWM_HINTS_DECORATIONS
            return True
        return hints[2] != 0

    def active_window(self):
        active = self.cardinals(self.root, '_NET_ACTIVE_WINDOW')
        return active[0] if active else None

    def activate(self, window):
        """Asks the window manager to show and focus the window (undoes minimizing)."""
        event = _ClientMessage(type=_CLIENT_MESSAGE, send_event=1, window=window,
                               message_type=self.atom('_NET_ACTIVE_WINDOW'), format=32)
        event.data[0] = 1  # from an application
        _x.XSendEvent(self.display, self.root, 0, _SUBSTRUCTURE_MASKS, ctypes.byref(event))
        self.sync()

    def close_window(self, window):
        """Asks the window manager to close the window, as its close button
        would: the application gets WM_DELETE_WINDOW."""
        event = _ClientMessage(type=_CLIENT_MESSAGE, send_event=1, window=window,
                               message_type=self.atom('_NET_CLOSE_WINDOW'), format=32)
        event.data[1] = 2  # from a pager or the user
        _x.XSendEvent(self.display, self.root, 0, _SUBSTRUCTURE_MASKS, ctypes.byref(event))
        self.sync()

    def sync(self):
        _x.XSync(self.display, 0)

    def _attributes(self, window):
        attributes = _WindowAttributes()
        return attributes if _x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)) else None

    def viewable(self, window):
        """Whether the window shows: mapped, and (for a client) by its window manager."""
        attributes = self._attributes(window)
        return bool(attributes) and attributes.map_state == _IS_VIEWABLE

    def _tree(self, window):
        """(parent, children) of the window."""
        root, parent, children, count = Window(), Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
        if not _x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                             ctypes.byref(count)):
            return None, []
        listed = children[:count.value]
        if children:
            _x.XFree(children)
        return parent.value, listed

    def has_input_focus(self, window):
        """Whether the keyboard's input goes to the window or one inside it."""
        focus, revert = Window(), ctypes.c_int()
        _x.XGetInputFocus(self.display, ctypes.byref(focus), ctypes.byref(revert))
        current = focus.value
        while current and current != self.root:
            if current == window:
                return True
            current = self._tree(current)[0]
        return False

    def popups(self):
        """The windows that show outside the window manager (menus, lists):
        viewable override-redirect windows that draw."""
        shown = set()
        for window in self._tree(self.root)[1]:
            attributes = self._attributes(window)
            if (attributes and attributes.override_redirect and attributes.map_state == _IS_VIEWABLE
                    and attributes.class_ == _INPUT_OUTPUT):
                shown.add(window)
        return shown

    def menus(self):
        """The popups that are menus or lists (GTK names each popup's kind;
        tooltips, and the window manager's own unnamed window, are left out)."""
        return {window for window in self.popups()
                if set(self.atoms(window, '_NET_WM_WINDOW_TYPE')) - _NOT_MENUS}

    def selection_text(self, selection='PRIMARY'):
        """The selection's text once its owner has answered; None while the
        answer is on its way. For polling: each answer asks afresh."""
        if self._requestor is None:
            self._requestor = _x.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        if not self._asked:
            _x.XConvertSelection(self.display, self.atom(selection), self.atom('UTF8_STRING'),
                                 self.atom('KESTROVANE_E2E_SELECTION'), self._requestor, 0)
            self.sync()
            self._asked = True
        event = _SelectionEvent()
        if not _x.XCheckTypedWindowEvent(self.display, self._requestor, _SELECTION_NOTIFY, ctypes.byref(event)):
            return None
        self._asked = False
        if not event.property:  # no owner, or no text
            return ''
        return self.text(self._requestor, 'KESTROVANE_E2E_SELECTION')

    def pixels(self, window, max_height=None):
        """(width, bytes per line, data) of what the window shows (its top
        `max_height` rows, if given), 4 bytes a pixel (BGRX)."""
        geometry = self.geometry(window)
        if not geometry:
            return None
        width, height = geometry[2:]
        if max_height is not None:
            height = min(height, max_height)
        raw = _x.XGetImage(self.display, window, 0, 0, width, height, _ALL_PLANES, _ZPIXMAP)
        if not raw:
            return None
        image = _XImage.from_address(raw)
        try:
            return width, image.bytes_per_line, ctypes.string_at(image.data, image.bytes_per_line * height)
        finally:
            ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(image.destroy_image)(raw)

    def screenshot(self, path):
        """The whole screen as a PNG (what a user would see, window manager included)."""
        width, stride, data = self.pixels(self.root)
        height = len(data) // stride
        rows = bytearray()
        for y in range(height):
            line = data[y * stride:y * stride + width * 4]
            rows.append(0)
            pixels = bytearray(width * 3)
            pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]  # BGRX to RGB
            rows += pixels

        def chunk(kind, body):
            return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                    + chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b''))

    def cursor_name(self):
        """The name of the cursor the pointer shows now, as its theme names it
        ('' for an unnamed one, such as each picture of GTK's busy cursor)."""
        image = _xfixes.XFixesGetCursorImage(self.display)
        if not image:
            return ''
        try:
            return (image.contents.name or b'').decode()
        finally:
            _x.XFree(image)

    # The real pointer, as the user's mouse would move it.
    def move_pointer(self, x, y):
        _xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.sync()

    def press(self, button=1):
        _xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.sync()

    def release(self, button=1):
        _xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.sync()

    # The keyboard (the display's default US layout).
    def _keycode(self, name):
        keysym = _x.XStringToKeysym(name.encode())
        code = _x.XKeysymToKeycode(self.display, keysym)
        if not code:
            raise ValueError(f'no key for {name}')
        return code, _x.XKeycodeToKeysym(self.display, code, 0) != keysym

    def key(self, name, modifiers=()):
        """Presses and releases the key called `name` ("Return", "Escape", "a",
        "slash"), holding the keys named in `modifiers` ("Control_L") meanwhile."""
        code, shifted = self._keycode(name)
        held = [self._keycode(m)[0] for m in modifiers]
        if shifted:
            held.append(self._keycode('Shift_L')[0])
        for m in held:
            _xtst.XTestFakeKeyEvent(self.display, m, 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        for m in reversed(held):
            _xtst.XTestFakeKeyEvent(self.display, m, 0, 0)
        self.sync()

    def type_text(self, text, pause=0.01):
        for c in text:
            self.key(_KEY_NAMES.get(c, c))
            time.sleep(pause)

    def glide_pointer(self, start, end, steps=20, pause=0.02):
        for i in range(1, steps + 1):
            self.move_pointer(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            time.sleep(pause)
