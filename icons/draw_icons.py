#!/usr/bin/env python3
"""Draws the product mark once and writes every picture made from it.

The mark: a lime disc (#84CC16, 768 of 1024 units across, centred) carrying a
blocky black K at 90 % opacity (about 220 by 400 units, centred), on a
transparent square. Everything is rendered straight from that description at
each size (no scaling of bitmaps), with edges anti-aliased by exact horizontal
coverage on four sub-rows per pixel row.

    draw_icons.py --icons DIR --preset FILE

writes into DIR the bundle icons (32x32.png, 128x128.png, 128x128@2x.png,
icon.icns, icon.ico) and window_icon.inc (the 32x32 RGBA default window icon
as C++ array elements), and the 1024x1024 preset picture to FILE.
Standard library only, and deterministic: the same input gives the same bytes.
"""

import argparse
import itertools
import math
import os
import struct
import zlib

UNITS = 1024.0
LIME = (132, 204, 22)
K_ALPHA = 230 / 255.0
DISC = (512.0, 512.0, 384.0)  # centre x, centre y, radius

# The K as three convex polygons in the 1024-unit square (x right, y down):
# the stem, the upper arm and the lower arm, together 220 wide and 400 high.
K_SHAPES = [
    [(402, 312), (474, 312), (474, 712), (402, 712)],
    [(474, 452), (547, 312), (622, 312), (474, 602)],
    [(527, 494), (622, 712), (545, 712), (474, 552)],
]

SUBROWS = 4


def convex_span(polygon, y):
    """The x-interval of a convex polygon on the horizontal line y, or None."""
    xs = []
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if y0 == y1:
            continue
        lo, hi = min(y0, y1), max(y0, y1)
        if lo <= y < hi:
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    if len(xs) < 2:
        return None
    return min(xs), max(xs)


def disc_span(y):
    cx, cy, r = DISC
    dy = y - cy
    if abs(dy) >= r:
        return None
    half = math.sqrt(r * r - dy * dy)
    return cx - half, cx + half


def merge(spans):
    spans = sorted(s for s in spans if s is not None)
    merged = []
    for a, b in spans:
        if merged and a <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], b))
        else:
            merged.append((a, b))
    return merged


def coverage_rows(size, spans_at):
    """Per pixel row, the fraction of each pixel covered by the shape whose
    spans (in units) on a unit line y are spans_at(y)."""
    scale = UNITS / size
    rows = []
    for py in range(size):
        diff = [0.0] * (size + 2)
        for sub in range(SUBROWS):
            y = (py + (sub + 0.5) / SUBROWS) * scale
            for a, b in merge(spans_at(y)):
                a = max(0.0, a / scale)
                b = min(float(size), b / scale)
                if b <= a:
                    continue
                w = 1.0 / SUBROWS
                ia, ib = int(a), int(b)
                if ia == ib:
                    diff[ia] += (b - a) * w
                    diff[ia + 1] -= (b - a) * w
                    continue
                # partial first pixel, whole pixels, partial last pixel
                diff[ia] += (ia + 1 - a) * w
                diff[ia + 1] -= (ia + 1 - a) * w
                diff[ia + 1] += w
                diff[ib] -= w
                if ib < size:
                    diff[ib] += (b - ib) * w
                    diff[ib + 1] -= (b - ib) * w
        rows.append(list(itertools.accumulate(diff[:size])))
    return rows


def render(size):
    """The mark at size x size pixels as RGBA rows (bytes)."""
    disc = coverage_rows(size, lambda y: [disc_span(y)])
    letter = coverage_rows(size, lambda y: [convex_span(p, y) for p in K_SHAPES])
    rows = []
    for disc_row, letter_row in zip(disc, letter):
        row = bytearray(size * 4)
        for x, (cd, ck) in enumerate(zip(disc_row, letter_row)):
            cd = min(max(cd, 0.0), 1.0)
            if cd <= 0.0:
                continue
            # The letter is painted over the disc: black at 90 % opacity.
            keep = 1.0 - K_ALPHA * min(max(ck, 0.0), 1.0)
            row[4 * x:4 * x + 4] = bytes((
                round(LIME[0] * keep), round(LIME[1] * keep), round(LIME[2] * keep), round(255 * cd)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = b''.join(b'\x00' + row for row in rows)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def ico(images):
    """A Windows icon file holding PNG images, smallest first."""
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b'', b''
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


ICNS_TYPES = {16: b'icp4', 32: b'icp5', 128: b'ic07', 256: b'ic08', 512: b'ic09', 1024: b'ic10'}


def icns(images):
    body = b''.join(ICNS_TYPES[size] + struct.pack('>I', len(data) + 8) + data for size, data in images)
    return b'icns' + struct.pack('>I', len(body) + 8) + body


def c_array(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append(', '.join(str(b) for b in data[i:i + 16]) + ',')
    return '\n'.join(lines) + '\n'


def write(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    mode = 'w' if isinstance(data, str) else 'wb'
    with open(path, mode) as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--icons', required=True, help='folder for the bundle icons and window_icon.inc')
    parser.add_argument('--preset', required=True, help='path of the 1024x1024 preset picture')
    args = parser.parse_args()

    sizes = (16, 24, 32, 48, 64, 128, 256, 512, 1024)
    rendered = {size: render(size) for size in sizes}
    pngs = {size: png(size, rows) for size, rows in rendered.items()}

    write(args.preset, pngs[1024])
    write(os.path.join(args.icons, '32x32.png'), pngs[32])
    write(os.path.join(args.icons, '128x128.png'), pngs[128])
    write(os.path.join(args.icons, '128x128@2x.png'), pngs[256])
    write(os.path.join(args.icons, 'icon.ico'), ico([(s, pngs[s]) for s in (16, 24, 32, 48, 64, 256)]))
    write(os.path.join(args.icons, 'icon.icns'), icns([(s, pngs[s]) for s in (16, 32, 128, 256, 512, 1024)]))
    write(os.path.join(args.icons, 'window_icon.inc'), c_array(b''.join(rendered[32])))


if __name__ == '__main__':
    main()
