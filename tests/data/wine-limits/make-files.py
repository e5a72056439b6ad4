#!/usr/bin/python3
"""Writes the small files beside this script that show where Windows GDI under Wine is not
the platform; make-references.sh draws them under Wine (never during a test run)."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', 'playback'))
from metafiles import EMR, STOCK, brush, emf, rec  # noqa: E402


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def png(width, height, color_type, rows, palette=None):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + bytes(r) for r in rows)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, color_type, 0, 0, 0))
    if palette:
        out += chunk(b'PLTE', bytes(palette))
    return out + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')


def icon(entry, size=32, bpp=24):
    header = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, bpp, len(entry), 22)
    return header + entry


# A 32 x 32 PNG entry without alpha, the left half red and the right half blue: as RGB
# samples, and as indices into a palette of the same two colours.
left, right = (255, 0, 0), (0, 0, 255)
rgb_rows = [sum([left if x < 16 else right for x in range(32)], ()) for _ in range(32)]
write('png-rgb-entry.ico', icon(png(32, 32, 2, rgb_rows)))
index_rows = [[0 if x < 16 else 1 for x in range(32)] for _ in range(32)]
write('png-palette-entry.ico', icon(png(32, 32, 3, index_rows, left + right), bpp=8))

# MM_LOMETRIC on a reference device of 10205 x 13181 pixels on 216 x 279 mm (a letter page
# at 1200 dpi), a frame of 297 x 210 mm: the rectangle covers 1.0 to 20.0 cm across and
# 1.0 to 15.0 cm down, 0.1 mm to a unit with y up, of the reference device's millimetres.
write('metric-mode.emf', emf([rec('SETMAPMODE', 2), brush(1, 0x0000FF), rec('SELECTOBJECT', 1),
                              rec('RECTANGLE', 100, -100, 2000, -1500)],
                             (0, 0, 29699, 20999), (10205, 13181), (216, 279), 2))


def region_data(rects):
    """RGNDATA: header (32 bytes) and rectangles."""
    xs = [r[0] for r in rects] + [r[2] for r in rects]
    ys = [r[1] for r in rects] + [r[3] for r in rects]
    head = struct.pack('<IIII4i', 32, 1, len(rects), 16 * len(rects), min(xs), min(ys), max(xs), max(ys))
    return head + b''.join(struct.pack('<4i', *r) for r in rects)


def region_record(kind, bounds, brush_index, rects, frame=None):
    data = region_data(rects)
    values = list(bounds) + [len(data), brush_index] + (list(frame) if frame else [])
    return rec(kind, *values, raw=data)


# EMR_FILLRGN and EMR_FRAMERGN naming stock brushes (ENHMETA_STOCK_OBJECT | GRAY_BRUSH and
# | BLACK_BRUSH), as libUEMF writes them: the box is filled grey, the frame drawn black.
EMR.update(FILLRGN=71, FRAMERGN=72)
write('region-stock-brush.emf', emf([
    region_record('FILLRGN', (20, 20, 120, 70), STOCK | 2, [(20, 20, 120, 70)]),
    region_record('FRAMERGN', (20, 90, 120, 140), STOCK | 4, [(20, 90, 120, 140)], (3, 3))],
    (0, 0, 3975, 3975), (1000, 1000), (265, 265), 2))

# EMR_EXTCREATEPEN with a DIB pattern (BS_DIBPATTERNPT, 8 bits, four colours): a line 12
# units wide painted with the pattern. Wine does not copy the DIB into the pen, so the pen
# cannot be made and the line is drawn with the pen before it, one black pixel wide.
from metafiles import dib, dib_pattern_pen, line  # noqa: E402
checks = [[(x // 2 + y // 2) % 4 for x in range(8)] for y in range(8)]
info, bits = dib(8, 8, 8, checks, (0xFF0000, 0x00A000, 0x0000FF, 0xFFFF00))
write('dib-pattern-pen.emf', emf([dib_pattern_pen(1, 0x00010000, 12, info, bits), rec('SELECTOBJECT', 1)] +
                                 line(20, 75, 280, 75), (0, 0, 7950, 3975), (1000, 1000), (265, 265), 2))

# Text in the Symbol face, as formula editors write it: "abg" in SYMBOL_CHARSET, and the
# same as the private-use codes U+F061, U+F062, U+F067. The platform's Symbol face draws
# alpha, beta and gamma for both. Wine has no Symbol face: it draws the Latin letters of
# Liberation Sans for the first and nothing for the second.
from metafiles import text  # noqa: E402


def symbol_font(index, height):
    name = 'Symbol'.encode('utf-16le').ljust(64, b'\0')
    logfont = struct.pack('<iiiiiBBBBBBBB', height, 0, 0, 0, 400, 0, 0, 0, 2, 0, 0, 0, 0) + name
    return rec('EXTCREATEFONTINDIRECTW', index, raw=logfont)


EMR.update(EXTCREATEFONTINDIRECTW=82)
write('symbol-face.emf', emf([rec('SETBKMODE', 1), symbol_font(1, -40), rec('SELECTOBJECT', 1),
                              text(20, 20, 'abg'), text(20, 90, '\uf061\uf062\uf067')],
                             (0, 0, 7950, 5300), (1000, 1000), (265, 265), 2))
