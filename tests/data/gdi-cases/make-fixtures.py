#!/usr/bin/env python3
"""Writes the small fixture files of this folder. Deterministic: run it again and the
files come out the same; the references beside them were drawn from these bytes."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Noise:
    """A small linear congruential generator, so the fixtures do not depend on a library."""

    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# Icons ------------------------------------------------------------------------

def dib_entry(w, h, bpp, pixel, masked, palette=()):
    """A DIB icon image: header recording twice the height, table, XOR rows, AND rows."""
    out = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, bpp, 0, 0, 0, 0, 0, 0)
    for r, g, b in palette:
        out += bytes((b, g, r, 0))
    stride = (w * bpp + 31) // 32 * 4
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            v = pixel(x, y)
            if bpp == 32:
                row[4 * x:4 * x + 4] = bytes((v[2], v[1], v[0], v[3]))
            elif bpp == 24:
                row[3 * x:3 * x + 3] = bytes((v[2], v[1], v[0]))
            elif bpp == 8:
                row[x] = v
            elif bpp == 4:
                row[x // 2] |= v << (4 * (1 - x % 2))
        out += bytes(row)
    mask_stride = (w + 31) // 32 * 4
    for y in reversed(range(h)):
        row = bytearray(mask_stride)
        for x in range(w):
            row[x // 8] |= masked(x, y) << (7 - x % 8)
        out += bytes(row)
    return out


def png_rgba(w, h, pixel):
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon_file(w, h, bpp, image):
    head = struct.pack('<HHH', 0, 1, 1)
    return head + struct.pack('<BBBBHHII', w & 255, h & 255, 0, 0, 1, bpp, len(image), 6 + 16) + image


def noise_icon(name, w, h, bpp, seed, alpha=False, png=False):
    n = Noise(seed)
    colours = 1 << bpp if bpp <= 8 else 0
    palette = [(n.next(256), n.next(256), n.next(256)) for _ in range(colours)]
    if colours:
        pixels = {(x, y): n.next(colours) for y in range(h) for x in range(w)}
    else:
        pixels = {}
        for y in range(h):
            for x in range(w):
                a = (0, 255, n.next(256))[n.next(3)] if alpha else 0
                pixels[x, y] = (n.next(256), n.next(256), n.next(256), a)
    masked = {(x, y): int(n.next(10) < 3) for y in range(h) for x in range(w)}
    if png:
        image = png_rgba(w, h, lambda x, y: pixels[x, y])
    else:
        image = dib_entry(w, h, bpp, lambda x, y: pixels[x, y], lambda x, y: 0 if alpha else masked[x, y], palette)
    write(name, icon_file(w, h, 32 if png else bpp, image))


def icons():
    # Shrinks by a ratio that is not whole, on both axes or one; an enlargement; alpha.
    noise_icon('icon-shrink-8bit-48.ico', 48, 48, 8, 1)
    noise_icon('icon-shrink-24bit-100x37.ico', 100, 37, 24, 2)
    noise_icon('icon-stretch-4bit-20.ico', 20, 20, 4, 3)
    noise_icon('icon-shrink-alpha-48.ico', 48, 48, 32, 4, alpha=True)
    noise_icon('icon-shrink-png-64.ico', 64, 64, 32, 5, alpha=True, png=True)


# Enhanced metafiles -------------------------------------------------------------

EMR_HEADER, EMR_EOF, EMR_SELECTOBJECT, EMR_CREATEBRUSHINDIRECT, EMR_RECTANGLE = 1, 14, 37, 39, 43
EMR_BITBLT, EMR_STRETCHDIBITS = 76, 81
EMR_EXCLUDECLIPRECT, EMR_INTERSECTCLIPRECT = 29, 30
SRCCOPY, PATCOPY = 0x00CC0020, 0x00F00021
STOCK = 0x80000000
LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH, WHITE_PEN, NULL_PEN = 1, 2, 4, 6, 8


def record(kind, *fields):
    body = b''.join(struct.pack('<I', v & 0xFFFFFFFF) for v in fields)
    return struct.pack('<II', kind, 8 + len(body)) + body


def emf(width, height, records, handles=1, recorded_bytes=None):
    """A header for a width x height picture on a reference device of one pixel a millimetre,
    the records, and EMR_EOF."""
    body = b''.join(records) + record(EMR_EOF, 0, 0, 20)
    size = 88 + len(body)
    header = struct.pack('<II4i4iIIIIHHIII2i2i', EMR_HEADER, 88, 0, 0, width - 1, height - 1,
                         0, 0, width * 100 - 1, height * 100 - 1, 0x464D4520, 0x10000,
                         size if recorded_bytes is None else recorded_bytes, len(records) + 2,
                         handles, 0, 0, 0, 0, 1000, 1000, 1000, 1000)
    return header + body


def noise_dib(w, h, seed):
    """A 24-bit DIB as metafile records carry it: BITMAPINFOHEADER, then bottom-up rows."""
    n = Noise(seed)
    stride = (w * 3 + 3) // 4 * 4
    bits = b''.join(bytes(n.next(256) for _ in range(3 * w)) + bytes(stride - 3 * w) for _ in range(h))
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(bits), 0, 0, 0, 0), bits


def stretch_dibits(x, y, cx, cy, src_w, src_h, seed, sx=0, sy=0, scx=None, scy=None):
    info, bits = noise_dib(src_w, src_h, seed)
    scx = src_w if scx is None else scx
    scy = src_h if scy is None else scy
    head = 8 + 16 + 4 * 14
    fields = (0, 0, -1, -1, x, y, sx, sy, scx, scy, head, len(info), head + len(info), len(bits), 0, SRCCOPY, cx, cy)
    body = b''.join(struct.pack('<I', v & 0xFFFFFFFF) for v in fields) + info + bits
    return struct.pack('<II', EMR_STRETCHDIBITS, 8 + len(body)) + body


def pat_blt(x, y, cx, cy):
    """EMR_BITBLT without a source: a PatBlt with the selected brush."""
    fields = (0, 0, -1, -1, x, y, cx, cy, PATCOPY, 0, 0) + (0,) * 6 + (0, 0, 0, 0, 0, 0)
    body = b''.join(struct.pack('<I', v & 0xFFFFFFFF) for v in fields[:11]) + struct.pack('<6f', 1, 0, 0, 1, 0, 0)
    body += b''.join(struct.pack('<I', v) for v in (0, 0, 0, 0, 0, 0))
    return struct.pack('<II', EMR_BITBLT, 8 + len(body)) + body


def metafiles():
    # No handle slots: a file drawn with stock objects alone may say so.
    write('emf-no-handles.emf', emf(40, 30, [
        record(EMR_SELECTOBJECT, STOCK | GRAY_BRUSH),
        record(EMR_RECTANGLE, 2, 2, 18, 27),
        record(EMR_SELECTOBJECT, STOCK | BLACK_BRUSH),
        record(EMR_SELECTOBJECT, STOCK | WHITE_PEN),
        record(EMR_RECTANGLE, 21, 2, 37, 27),
        record(EMR_SELECTOBJECT, STOCK | NULL_PEN),
        record(EMR_SELECTOBJECT, STOCK | LTGRAY_BRUSH),
        record(EMR_RECTANGLE, 10, 10, 30, 20),
    ], handles=0))
    # Shorter than the length the header records: cut inside the records, and inside the
    # header once its type, signature and length can be read.
    # Blits with negative extents: a mirrored destination from x covers [x + cx + 1, x + 1).
    write('emf-mirrored-blits.emf', emf(40, 30, [
        stretch_dibits(19, 1, -17, 13, 5, 3, 9),
        stretch_dibits(21, 28, 17, -13, 5, 3, 10),
        record(EMR_SELECTOBJECT, STOCK | GRAY_BRUSH),
        pat_blt(38, 1, -3, 13),
        pat_blt(38, 28, 3, -13),
    ]))
    # Clip records accumulated cell by cell: cells cut out of the clip (some sharing rows or
    # columns, so bands split and merge again), an intersection, fills between them.
    cells = [record(EMR_EXCLUDECLIPRECT, 3 + 9 * c, 3 + 8 * r, 9 + 9 * c, 9 + 8 * r) for r in range(3) for c in range(4)]
    write('emf-clip-cells.emf', emf(40, 30, cells[:7] + [
        record(EMR_SELECTOBJECT, STOCK | GRAY_BRUSH),
        record(EMR_SELECTOBJECT, STOCK | NULL_PEN),
        record(EMR_RECTANGLE, 0, 0, 41, 31),
    ] + cells[7:] + [
        record(EMR_EXCLUDECLIPRECT, 9, 3, 12, 25),
        record(EMR_INTERSECTCLIPRECT, 1, 1, 38, 27),
        record(EMR_SELECTOBJECT, STOCK | BLACK_BRUSH),
        record(EMR_RECTANGLE, 0, 14, 41, 31),
    ]))
    whole = emf(40, 30, [record(EMR_RECTANGLE, 2, 2, 18, 27)] * 4)
    write('emf-cut-in-records.emf', whole[:150])
    write('emf-cut-in-header.emf', whole[:60])


# Bitmaps ----------------------------------------------------------------------

def bitmap_32(name, w, h, seed, header, compression, masks):
    """A 32-bit bottom-up bitmap of noise with alpha 0, 255 or between, its masks in a V4 or
    V5 header."""
    n = Noise(seed)
    bits = b''
    for _ in range(w * h):
        bits += bytes((n.next(256), n.next(256), n.next(256), (0, 255, n.next(256))[n.next(3)]))
    info = struct.pack('<IiiHHIIiiII4I', header, w, h, 1, 32, compression, len(bits), 2835, 2835, 0, 0, *masks)
    info += struct.pack('<I', 0x73524742) + bytes(header - len(info) - 4)
    offset = 14 + len(info)
    write(name, b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset) + info + bits)


def bitmap_24(name, w, h, seed):
    info, bits = noise_dib(w, h, seed)
    offset = 14 + len(info)
    write(name, b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset) + info + bits)


def bitmaps():
    # Zoom mode: which source pixel each pane pixel takes, enlarging and shrinking.
    bitmap_24('bmp-zoom-8x6.bmp', 8, 6, 11)
    # Headers that declare an alpha mask: the platform's blit draws them opaque.
    rgba = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    bitmap_32('bmp-alpha-v5-bitfields.bmp', 8, 6, 6, 124, 3, rgba)
    bitmap_32('bmp-alpha-v4-rgb.bmp', 7, 5, 7, 108, 0, rgba)


if __name__ == '__main__':
    icons()
    metafiles()
    bitmaps()
