"""Builders of small enhanced and placeable metafiles, for the playback fixtures and for the
files that show where Windows GDI under Wine is not the platform."""
import struct

EMR = dict(HEADER=1, POLYGON=3, POLYLINE=4, SETWINDOWEXTEX=9, SETWINDOWORGEX=10, SETVIEWPORTEXTEX=11,
           SETVIEWPORTORGEX=12, EOF=14, SETMAPMODE=17, SETBKMODE=18, SETPOLYFILLMODE=19, SETTEXTALIGN=22,
           SETTEXTCOLOR=24, SETBKCOLOR=25, MOVETOEX=27, SETWORLDTRANSFORM=35, SELECTOBJECT=37, CREATEPEN=38,
           CREATEBRUSHINDIRECT=39, DELETEOBJECT=40, ELLIPSE=42, RECTANGLE=43, LINETO=54, BEGINPATH=59,
           ENDPATH=60, CLOSEFIGURE=61, FILLPATH=62, STROKEPATH=64, POLYBEZIERTO16=88, POLYGON16=86, POLYLINE16=87, EXTCREATEFONTINDIRECTW=82,
           EXTTEXTOUTW=84, CREATEDIBPATTERNBRUSHPT=94, EXTCREATEPEN=95)


STOCK = 0x80000000


def rec(kind, *values, raw=b''):
    body = b''.join(struct.pack('<i' if v < 0 else '<I', v) for v in values) + raw
    return struct.pack('<II', EMR[kind], 8 + len(body)) + body


def emf(records, frame, device=(1000, 1000), millimeters=(265, 265), handles=8, bounds=(0, 0, -1, -1)):
    """An enhanced metafile: header (frame in 0.01 mm), the records, EMR_EOF."""
    body = b''.join(records) + rec('EOF', 0, 16, 20)
    size = 88 + len(body)
    header = struct.pack('<II4i4iIIIIHHIIIii ii', 1, 88, *bounds, *frame, 0x464D4520, 0x10000, size,
                         len(records) + 2, handles, 0, 0, 0, 0, *device, *millimeters)
    return header + body


def pen(index, style, width, color):
    return rec('CREATEPEN', index, style, width, 0, color)


def brush(index, color, style=0, hatch=0):
    return rec('CREATEBRUSHINDIRECT', index, style, color, hatch)


def points16(kind, pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    raw = b''.join(struct.pack('<hh', x, y) for x, y in pts)
    return rec(kind, min(xs), min(ys), max(xs), max(ys), len(pts), raw=raw)


META = dict(SETWINDOWORG=0x020B, SETWINDOWEXT=0x020C, SETMAPMODE=0x0103, INTERSECTCLIPRECT=0x0416,
            CREATEPENINDIRECT=0x02FA, CREATEBRUSHINDIRECT=0x02FC, SELECTOBJECT=0x012D, RECTANGLE=0x041B,
            ELLIPSE=0x0418, SETBKMODE=0x0102, DIBCREATEPATTERNBRUSH=0x0142, EXTTEXTOUT=0x0A32,
            CREATEFONTINDIRECT=0x02FB, SETTEXTALIGN=0x012E)


def mrec(kind, *words, raw=b''):
    """A WMF record; parameters as 16-bit words in file order (most records list them last
    to first)."""
    body = b''.join(struct.pack('<h' if w < 0 else '<H', w) for w in words) + raw
    if len(body) % 2:
        body += b'\0'
    return struct.pack('<IH', 3 + len(body) // 2, META[kind]) + body


def wmf(records, box, inch, objects=4):
    """A placeable metafile: its header (box in metafile units, units per inch), the
    records, META_EOF."""
    body = b''.join(records) + struct.pack('<IH', 3, 0)
    words = 9 + len(body) // 2
    header = struct.pack('<HHHIHIH', 1, 9, 0x300, words, objects, max(len(r) // 2 for r in records), 0)
    place = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *box, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', place):
        checksum ^= w
    return place + struct.pack('<H', checksum) + header + body


def colorref(c):
    return (c & 0xFFFF, c >> 16)


def font(index, height, face, weight=400, escapement=0, width=0):
    """EMR_EXTCREATEFONTINDIRECTW with a bare LOGFONTW."""
    name = face.encode('utf-16le').ljust(64, b'\0')
    logfont = struct.pack('<iiiiiBBBBBBBB', height, width, escapement, escapement, weight, 0, 0, 0, 0, 0, 0, 0, 0) + name
    return rec('EXTCREATEFONTINDIRECTW', index, raw=logfont)


def text(x, y, string, dx=None, options=0, rect=(0, 0, -1, -1), mode=1):
    """EMR_EXTTEXTOUTW recorded in graphics mode `mode` (GM_COMPATIBLE unless told) at (x, y),
    with its spacing when given. `string` may be a list of glyph indices (with ETO_GLYPH_INDEX)."""
    if isinstance(string, str):
        chars = string.encode('utf-16le')
    else:
        chars = b''.join(struct.pack('<H', g) for g in string)
    chars += b'\0' * (-len(chars) % 4)
    off_string = 76
    off_dx = off_string + len(chars) if dx else 0
    emrtext = struct.pack('<iiIII4iI', x, y, len(string), off_string, options, *rect, off_dx)
    body = struct.pack('<4iIff', 0, 0, -1, -1, mode, 0, 0) + emrtext + chars
    if dx:
        body += b''.join(struct.pack('<i', d) for d in dx)
    return struct.pack('<II', EMR['EXTTEXTOUTW'], 8 + len(body)) + body


def ext_pen(index, style, width, color):
    """EMR_EXTCREATEPEN with a solid brush and no DIB: offBmi, cbBmi, offBits, cbBits 0."""
    return rec('EXTCREATEPEN', index, 0, 0, 0, 0, style, width, 0, color, 0, 0)


def line(x0, y0, x1, y1):
    return [rec('MOVETOEX', x0, y0), rec('LINETO', x1, y1)]


def ext_pen_styled(index, style, width, color, dashes):
    """EMR_EXTCREATEPEN with a solid brush and a user style."""
    return rec('EXTCREATEPEN', index, 0, 0, 0, 0, style, width, 0, color, 0, len(dashes), *dashes)


# A geometric pen with flat ends, mitred joins and a user style.
DASHED = 0x00012207  # PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_USERSTYLE


def dib(width, height, bits, pixels, palette=()):
    """A packed DIB: BITMAPINFOHEADER, colour table (RGBQUADs from 0xRRGGBB) and rows, bottom
    row first, each padded to 32 bits. `pixels` are rows top first: indices, or 0xRRGGBB for 24 bits."""
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 0, 0, len(palette), 0)
    table = b''.join(struct.pack('<BBBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in palette)
    rows = b''
    for row in reversed(pixels):
        if bits == 24:
            data = b''.join(struct.pack('<BBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16) for c in row)
        elif bits == 8:
            data = bytes(row)
        elif bits == 4:
            data = bytes((row[i] << 4) | (row[i + 1] if i + 1 < len(row) else 0) for i in range(0, len(row), 2))
        else:
            data = bytes(sum(b << (7 - k) for k, b in enumerate(row[i:i + 8])) for i in range(0, len(row), 8))
        rows += data + b'\0' * (-len(data) % 4)
    return header + table, rows


def dib_pattern_pen(index, style, width, info, bits):
    """EMR_EXTCREATEPEN with a DIB pattern brush (BS_DIBPATTERNPT), the DIB after the record's
    EXTLOGPEN32."""
    fixed = 8 + 4 * 5 + 24  # type, size, ihPen, offBmi, cbBmi, offBits, cbBits, EXTLOGPEN32
    return rec('EXTCREATEPEN', index, fixed, len(info), fixed + len(info), len(bits), style, width, 6, 0, 0, 0,
               raw=info + bits)


def dib_pattern_brush(index, info, bits):
    """EMR_CREATEDIBPATTERNBRUSHPT, DIB_RGB_COLORS."""
    fixed = 8 + 4 * 6
    return rec('CREATEDIBPATTERNBRUSHPT', index, 0, fixed, len(info), fixed + len(info), len(bits), raw=info + bits)
