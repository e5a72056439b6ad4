#!/usr/bin/python3
"""Writes the small metafiles of the playback cases beside this script.

Each is a few records that show one way of drawing; make-references.sh draws them with
Windows GDI under Wine, and tests/conformance/Playback_test.cpp holds our drawing to that.
Run it again after changing a fixture here (never during a test run)."""
import math
import os
import sys

sys.dont_write_bytecode = True
from metafiles import (EMR, STOCK, brush, colorref, emf, ext_pen, font, line, mrec, pen,
                       points16, rec, text, wmf)

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# Fifty short lines under a fractional origin: the header of a UML export (window extent
# 1, window origin -14, 15 on a 2560 x 1067 pixel, 878 x 366 mm device), lines ten
# units apart across the frame. The translation's fraction must survive to each line's rounding.
lines = [rec('SETMAPMODE', 8), rec('SETWINDOWEXTEX', 1, 1), rec('SETWINDOWORGEX', -14, 15),
         pen(1, 0, 0, 0), rec('SELECTOBJECT', 1)]
for i in range(50):
    y = 20 + 10 * i
    lines += [rec('MOVETOEX', -10 + (i % 5) * 90, y), rec('LINETO', 70 + (i % 5) * 90, y)]
write('fractional-origin.emf', emf(lines, (0, 0, 16256, 17768), (2560, 1067), (878, 366), 2, (1, -517, 473, 10)))

# At about a third of a pixel per unit: bars one unit wide, a slanted polyline of
# segments shorter than a pixel, a triangle and the same triangle as a filled path. Every
# vertex is rounded to a whole pixel before anything is filled or stroked, so most bars
# vanish and the polyline comes out unbroken.
sub = [rec('SETMAPMODE', 8), rec('SETWINDOWEXTEX', 1000, 1000), rec('SETVIEWPORTEXTEX', 300, 300),
       brush(1, 0x0000FF), rec('SELECTOBJECT', 1), rec('SELECTOBJECT', STOCK | 8)]
for i in range(20):
    x = 20 + 7 * i
    sub.append(points16('POLYGON16', [(x, 30), (x + 1, 30), (x + 1, 200 + 5 * i), (x, 200 + 5 * i)]))
sub += [rec('SELECTOBJECT', STOCK | 7), pen(2, 0, 0, 0x008000), rec('SELECTOBJECT', 2)]
sub.append(points16('POLYLINE16', [(200 + 2 * i, 40 + i) for i in range(120)]))
sub += [rec('SELECTOBJECT', STOCK | 8)]
sub.append(points16('POLYGON16', [(30, 420), (251, 437), (119, 611)]))
sub += [rec('BEGINPATH'), points16('POLYGON16', [(330, 420), (551, 437), (419, 611)]), rec('ENDPATH'),
        rec('FILLPATH', 0, 0, -1, -1)]
write('subpixel-vertices.emf', emf(sub, (0, 0, 18520, 17200), (1000, 1000), (265, 265), 3))

# A chart's background as a charting program writes it: the window on the placeable box
# at 905 units per inch, flipped (y up) or not, clipped to it, and a rectangle with no
# outline over the whole window. The rectangle's box loses a unit at its right and
# bottom on its way to an enhanced metafile; played there, it still covers every pixel.
def chart_background(flipped):
    if flipped:
        window = [mrec('SETWINDOWORG', 7673, 19), mrec('SETWINDOWEXT', -7706, 9947)]
        box = (-33, 9966, 7673, 19)  # bottom, right, top, left as the records list them
    else:
        window = [mrec('SETWINDOWORG', -33, 19), mrec('SETWINDOWEXT', 7706, 9947)]
        box = (7673, 9966, -33, 19)
    return wmf(window + [mrec('SETMAPMODE', 8), mrec('INTERSECTCLIPRECT', *box),
                         mrec('CREATEPENINDIRECT', 5, 0, 0, 0, 0), mrec('SELECTOBJECT', 0),
                         mrec('CREATEBRUSHINDIRECT', 0, *colorref(0xFF8000), 0), mrec('SELECTOBJECT', 1),
                         mrec('RECTANGLE', *box)], (19, -33, 9966, 7673), 905)


write('window-filled.wmf', chart_background(False))
write('window-filled-flipped.wmf', chart_background(True))

# No window records: the conversion leaves the window at the origin, one unit to a
# reference pixel, whatever the placeable box says.
write('no-window.wmf', wmf([mrec('CREATEBRUSHINDIRECT', 0, *colorref(0xFF8000), 0), mrec('SELECTOBJECT', 0),
                            mrec('RECTANGLE', 850, 1100, 50, 100), mrec('RECTANGLE', 60, 90, 10, 10)],
                           (100, 50, 1100, 850), 1000))


# Text spaced by its records at about a fifth of a pixel per unit: twenty narrow letters
# 13 units apart, and words whose spacing is given letter by letter. Each advance is the
# difference of two rounded sums, so the run's end lands where the spacing puts it.
spaced = [rec('SETMAPMODE', 8), rec('SETWINDOWEXTEX', 1000, 1000), rec('SETVIEWPORTEXTEX', 183, 183),
          rec('SETBKMODE', 1), font(1, -60, 'Arial'), rec('SELECTOBJECT', 1)]
spaced.append(text(40, 60, 'i' * 20, [13] * 20))
spaced.append(text(40, 160, 'W' * 12, [57] * 12))
spaced.append(text(40, 260, 'Spacing, letter by letter', [37, 31, 29, 23, 17, 41, 43, 23, 29, 31, 37, 19, 23,
                                                          31, 29, 37, 41, 43, 17, 19, 23, 29, 31, 37, 41]))
write('text-spacing.emf', emf(spaced, (0, 0, 26500, 26500), (1000, 1000), (265, 265), 2))


# Pens a pixel or a few wide. A geometric pen's width on the device is the distance
# between the logical origin and a point the pen's width along x, each rounded: so 2
# units at 0.67 pixels each draw 1 or 2 pixels as the window origin moves, and 1.5, 1.7,
# 2.3 and 3.5 pixels draw 2, 2, 2 and 4.
widths = [rec('SETMAPMODE', 8), rec('SETWINDOWEXTEX', 300, 300), rec('SETVIEWPORTEXTEX', 201, 201)]
for i, origin in enumerate([0, -2, -4, -6, -8]):
    widths += [rec('SETWINDOWORGEX', origin, origin), pen(1 + i % 2, 0, 2, 0x000000), rec('SELECTOBJECT', 1 + i % 2)]
    widths += line(10, 10 + 12 * i, 60, 10 + 12 * i) + line(80 + 12 * i, 10, 80 + 12 * i, 60)
    widths += [rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1 + i % 2)]
widths += [rec('SETWINDOWORGEX', 0, 0), rec('SETWINDOWEXTEX', 1000, 1000), rec('SETVIEWPORTEXTEX', 100, 100)]
for i, w in enumerate([15, 17, 23, 35, 45, 52]):
    widths += [pen(1, 0, w, 0x000080), rec('SELECTOBJECT', 1)]
    widths += line(100, 1100 + 100 * i, 600, 1100 + 100 * i) + line(1000 + 100 * i, 1100, 1000 + 100 * i, 1600)
    widths += [rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1)]
# Bodies, caps and joins on the pixel grid: slanted lines, a corner and a vee, with the
# old pens' round ends and joins and with flat and square ends of extended ones.
widths += [rec('SETWINDOWEXTEX', 1, 1), rec('SETVIEWPORTEXTEX', 1, 1)]
for i, w in enumerate([2, 3, 4, 5, 6, 7]):
    for k, style in enumerate([None, 0x00010200, 0x00010100]):  # geometric: flat + miter, square + bevel
        y = 8 + 20 * k
        x = 110 + 22 * i
        made = pen(1, 0, w, 0x000000) if style is None else ext_pen(1, style, w, 0x000000)
        widths += [made, rec('SELECTOBJECT', 1)]
        widths += line(x, y, x + 13, y + 5) + line(x + 2, y + 14, x - 4, y + 3)
        widths += [rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1)]
    made = pen(1, 0, w, 0x008000)
    widths += [made, rec('SELECTOBJECT', 1),
               points16('POLYLINE16', [(110 + 22 * i, 70), (125 + 22 * i, 70), (125 + 22 * i, 85)]),
               points16('POLYLINE16', [(110 + 22 * i, 95), (117 + 22 * i, 110), (124 + 22 * i, 95)]),
               rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1)]
write('pen-widths.emf', emf(widths, (0, 0, 6625, 6625), (1000, 1000), (265, 265), 3))

# Ellipses of 2 to 23 units with a one-unit pen and no brush, as a scatter plot draws its
# marks, at about a third of a pixel per unit; and the same with a brush. Each box is
# brought to whole device pixels first and then drawn as a box of that many pixels.
marks = [rec('SELECTOBJECT', STOCK | 5)]
for i, size in enumerate([2, 3, 4, 5, 7, 10, 14, 23] * 4):
    x, y = 20 + 37 * (i % 8) + (i // 8) * 3, 20 + 60 * (i // 8)
    marks += [pen(1, 0, 1, 0x000000), rec('SELECTOBJECT', 1), rec('ELLIPSE', x, y, x + size, y + size)]
    marks += [rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1)]
marks += [brush(2, 0x0000C0), rec('SELECTOBJECT', 2)]
for i, size in enumerate([2, 3, 4, 5, 7, 10, 14, 23]):
    x, y = 21 + 37 * i, 270
    marks += [rec('ELLIPSE', x, y, x + size, y + size + i % 3)]
write('small-ellipses.emf', emf(marks, (0, 0, 8480, 8480), (1000, 1000), (265, 265), 3))



# Turned text under a y axis pointing up, as charting programs label their vertical axes:
# in GM_COMPATIBLE an escapement is measured in logical space, so a flipped axis turns the
# run the other way while its glyphs stay upright; spaced by the record or by the font.
turned = [rec('SETMAPMODE', 8), rec('SETWINDOWEXTEX', 1000, -1000), rec('SETVIEWPORTEXTEX', 1000, 1000),
          rec('SETWINDOWORGEX', 0, 1000), rec('SETBKMODE', 1)]
for i, angle in enumerate([900, 2700, 450, 3150, 0]):
    turned += [font(1 + i % 2, -60, 'Arial', escapement=angle), rec('SELECTOBJECT', 1 + i % 2)]
    x = 100 + 170 * i
    turned.append(text(x, 500, 'Valeur propre', [37, 31, 29, 23, 17, 41, 43, 23, 29, 31, 37, 19, 23]))
    turned.append(text(x + 60, 250, 'Axe'))
    turned += [rec('SELECTOBJECT', STOCK | 13), rec('DELETEOBJECT', 1 + i % 2)]
write('text-turned.emf', emf(turned, (0, 0, 26500, 26500), (1000, 1000), (265, 265), 3))

# Fonts given a width, as charting programs condense their labels: the glyphs are those of
# the square size, narrowed or widened by the width's ratio to the face's average width
# there, and each advance is the scaled one rounded up. Spaced by the font, so the runs
# end where those advances put them.
narrow = [rec('SETBKMODE', 1)]
for i, (height, width) in enumerate([(-6, 2), (-7, 3), (-12, 5), (-30, 10), (-20, 14), (-16, 12)]):
    narrow += [font(1, height, 'Arial', width=width), rec('SELECTOBJECT', 1)]
    narrow.append(text(10, 10 + 36 * i, 'Taux d\'acides gras à longues chaînes'))
    narrow += [rec('SELECTOBJECT', STOCK | 13), rec('DELETEOBJECT', 1)]
write('text-width.emf', emf(narrow, (0, 0, 10600, 6360), (1000, 1000), (265, 265), 3))

# MM_ISOTROPIC whose extents differ by a pixel (657 and 658 on 2193): the viewport keeps
# the screen's pixel aspect (271 / 1024 and 203 / 768 mm), so here it is left alone, and a
# fan of lines lands as the platform puts it.
iso = [rec('SETMAPMODE', 7), rec('SETWINDOWORGEX', 44, 44), rec('SETWINDOWEXTEX', 2193, -2193),
       rec('SETVIEWPORTEXTEX', 657, -658), pen(1, 0, 0, 0x000000), rec('SELECTOBJECT', 1)]
for i in range(24):
    a = math.pi * (0.55 + i / 24)
    iso += line(2177, 1141, int(1141 + 1050 * math.cos(a)), int(1141 + 1050 * math.sin(a)))
write('isotropic-aspect.emf', emf(iso, (0, 0, 17375, 17375), (1280, 1024), (338, 270), 2, (2, 2, 654, 654)))

# Patterns from DIBs: an enhanced metafile's EMR_CREATEDIBPATTERNBRUSHPT of 8 and 24 bits,
# and a placeable file's META_DIBCREATEPATTERNBRUSH with BS_PATTERN of 4, 8 and 24 bits.
# Patterns keep to the device's grid from its origin. (Pens with a DIB pattern are in
# ../wine-limits: Wine cannot make them.)
from metafiles import dib, dib_pattern_brush  # noqa: E402
checks8 = [[(x // 2 + y // 2) % 4 for x in range(8)] for y in range(8)]
palette8 = (0xFF0000, 0x00A000, 0x0000FF, 0xFFFF00)
checks24 = [[[0x800080, 0x00C0C0, 0xFF8000, 0x202020][(x // 2 + y) % 4] for x in range(8)] for y in range(8)]
info8, bits8 = dib(8, 8, 8, checks8, palette8)
info24, bits24 = dib(8, 8, 24, checks24)
patterned = [rec('SELECTOBJECT', STOCK | 8), dib_pattern_brush(1, info8, bits8), rec('SELECTOBJECT', 1),
             rec('RECTANGLE', 20, 20, 120, 80), dib_pattern_brush(2, info24, bits24), rec('SELECTOBJECT', 2),
             rec('RECTANGLE', 133, 21, 231, 79), rec('ELLIPSE', 20, 90, 231, 150)]
write('dib-pattern-brushes.emf', emf(patterned, (0, 0, 6625, 4240), (1000, 1000), (265, 265), 3))


def meta_dib_brush(info, bits):
    """META_DIBCREATEPATTERNBRUSH: style BS_PATTERN (3), usage DIB_RGB_COLORS, the packed DIB."""
    return mrec('DIBCREATEPATTERNBRUSH', 3, 0, raw=info + bits)


checks4 = [[(x + y // 2) % 3 for x in range(8)] for y in range(8)]
info4, bits4 = dib(8, 8, 4, checks4, (0x000000, 0xC00000, 0x00C0C0))
boxes = [mrec('SETWINDOWORG', 0, 0), mrec('SETWINDOWEXT', 200, 300), mrec('CREATEPENINDIRECT', 5, 0, 0, 0, 0),
         mrec('SELECTOBJECT', 0)]
for k, (info, bits) in enumerate([(info4, bits4), (info8, bits8), (info24, bits24)]):
    boxes += [meta_dib_brush(info, bits), mrec('SELECTOBJECT', 1 + k), mrec('RECTANGLE', 180, 90 + 100 * k, 20, 10 + 100 * k)]
write('dib-pattern-brushes.wmf', wmf(boxes, (0, 0, 300, 200), 96, 5))

# Text by glyph index (ETO_GLYPH_INDEX) in Arial's substitute, whose first glyphs keep the
# standard TrueType order ("Glyph" is 42 79 92 83 75): spaced by the record and by the
# font, with and without an opaque box.
GLYPHS = [42, 79, 92, 83, 75]
indexed = [rec('SETBKMODE', 1), rec('SETBKCOLOR', 0xC0FFFF), font(1, -40, 'Arial'), rec('SELECTOBJECT', 1),
           text(20, 20, GLYPHS, None, 0x10), text(20, 80, GLYPHS, [30, 22, 25, 26, 24], 0x10),
           text(20, 140, GLYPHS, None, 0x10 | 0x02, (15, 135, 160, 190)), text(180, 20, 'Glyph')]
write('glyph-index.emf', emf(indexed, (0, 0, 7950, 5300), (1000, 1000), (265, 265), 2))


def meta_font(height, face, weight=400):
    """META_CREATEFONTINDIRECT with a LOGFONT16."""
    return mrec('CREATEFONTINDIRECT', height, 0, 0, 0, weight, raw=bytes(8) + face.encode('latin-1').ljust(32, b'\0'))


def meta_text(x, y, string):
    """META_EXTTEXTOUT without a rectangle or spacing."""
    return mrec('EXTTEXTOUT', y, x, len(string), 0, raw=string.encode('latin-1'))


# Text of a placeable file that gives no spacing: the conversion to an enhanced metafile
# measures each character on its screen, with the font as sized there, and records that
# width in logical units, rounded one character at a time; drawn at any other size the
# runs keep those proportions, whatever the glyphs' own widths there.
recorded = [mrec('SETWINDOWORG', 0, 0), mrec('SETWINDOWEXT', 240, 400), mrec('SETBKMODE', 1)]
for k, (height, face, weight, line) in enumerate([(-16, 'Times New Roman', 400, 'Times New Roman, sixteen units'),
                                                  (-13, 'Arial', 700, 'Advanced Objects in bold'),
                                                  (-12, 'Courier New', 400, 'Courier New at twelve'),
                                                  (-11, 'Arial', 400, 'Metafile Companion Test Chart'),
                                                  (-23, 'Times New Roman', 400, 'Suv Sxy K')]):
    recorded += [meta_font(height, face, weight), mrec('SELECTOBJECT', k), meta_text(12, 30 + 42 * k, line)]
write('text-recorded.wmf', wmf(recorded, (0, 0, 400, 240), 96, 6))

# A user-styled geometric pen (20, 24, 20, 24; 8 pixels; flat ends) along slanted lines
# in each direction and along a run of short collinear segments of fractional length,
# and a curve drawn straight away with a one-pixel pen. Dashes are measured in whole
# pixels of each segment's truncated length, each dash end truncated towards zero and
# its body sized by the segment it was cut from; the curve is halved in sixteenths of a
# pixel until flat, in logical units.
from metafiles import DASHED, ext_pen_styled  # noqa: E402
dashed = [ext_pen_styled(1, DASHED, 8, 0x000000, [20, 24, 20, 24]), rec('SELECTOBJECT', 1),
          points16('POLYLINE16', [(10, 10), (200, 80)]), points16('POLYLINE16', [(290, 40), (100, 150)]),
          points16('POLYLINE16', [(20, 190), (120, 100)]), points16('POLYLINE16', [(280, 190), (180, 110)]),
          points16('POLYLINE16', [(10 + 14 * i, 30 + 7 * i) for i in range(12)]),
          rec('SELECTOBJECT', STOCK | 7), rec('DELETEOBJECT', 1), pen(2, 0, 0, 0x0000FF), rec('SELECTOBJECT', 2),
          rec('MOVETOEX', 10, 190),
          points16('POLYBEZIERTO16', [(60, -100), (200, 300), (290, 10), (200, 100), (150, 60), (120, 150)])]
write('styled-dashes.emf', emf(dashed, (0, 0, 7950, 5300), (1000, 1000), (265, 265), 3))

# Text under world transforms that scale one axis more than the other or mirror one: the
# font is made at its logical size and its glyphs scaled by each axis, mirrored with the
# transform; spaced by the font and by the record.
def world(m11, m12, m21, m22, dx, dy):
    import struct
    return struct.pack('<II6f', 35, 32, m11, m12, m21, m22, dx, dy)


transformed = [font(1, -20, 'Arial'), rec('SELECTOBJECT', 1), rec('SETBKMODE', 1)]
for i, (sx, sy) in enumerate([(1, 1), (2, 1), (1, 2), (1, -1), (0.5, 0.25), (1.5, 0.75)]):
    y = 10 + 42 * i + (20 if sy < 0 else 0)
    transformed += [world(sx, 0, 0, sy, 10, y), text(0, 0, 'Hamburg Hx', mode=2),
                    text(int(200 / sx), 0, 'Spaced', [13, 9, 11, 11, 9, 12], mode=2)]
write('text-transformed.emf', emf(transformed, (0, 0, 10600, 6890), (1000, 1000), (265, 265), 3))
