#!/usr/bin/env python3
"""Turns the text grids of resources/art/*.txt into the program's BMP and ICO files.

Run by hand after editing a grid:  tools/pixelart/pixelart.py [--check] [grid.txt ...]
With no grids named every grid under resources/art/ is rebuilt; --check writes
nothing and fails if a committed picture is not what its grid makes. The bytes are written
here directly so that the files hold exactly the header versions, depths and palettes
the grids ask for.

A grid file is a few "key value" lines, then a line "grid" and one text row per pixel
row, top row first, one character per pixel (see PALETTE). Keys:
  output       path under resources/ of the file to write
  format       bmp4 (16 colours), bmp8 (256 colours) or ico4 (16-colour icon with mask)
  transparent  letter of the colour the program treats as transparent (bmp only;
               without it the picture is opaque); "." in the grid means that
               colour, and the letter itself may not appear in the grid, so no
               visible pixel is lost to transparency
  disabled     "auto": append to the right a disabled form of the picture, its dark
               pixels drawn grey with a white copy one pixel down and to the right
Lines starting with "#" before "grid" are comments.
"""

import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"

# The classic 16-colour palette in the order of the Windows default colour table.
PALETTE = [
    ("k", (0x00, 0x00, 0x00)),  # black
    ("m", (0x80, 0x00, 0x00)),  # maroon
    ("g", (0x00, 0x80, 0x00)),  # green
    ("o", (0x80, 0x80, 0x00)),  # olive
    ("n", (0x00, 0x00, 0x80)),  # navy
    ("p", (0x80, 0x00, 0x80)),  # purple
    ("t", (0x00, 0x80, 0x80)),  # teal
    ("d", (0x80, 0x80, 0x80)),  # grey (dark)
    ("s", (0xC0, 0xC0, 0xC0)),  # silver (light grey)
    ("r", (0xFF, 0x00, 0x00)),  # red
    ("l", (0x00, 0xFF, 0x00)),  # lime
    ("y", (0xFF, 0xFF, 0x00)),  # yellow
    ("b", (0x00, 0x00, 0xFF)),  # blue
    ("f", (0xFF, 0x00, 0xFF)),  # fuchsia
    ("a", (0x00, 0xFF, 0xFF)),  # aqua
    ("w", (0xFF, 0xFF, 0xFF)),  # white
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
GREY, WHITE = INDEX["d"], INDEX["w"]
TRANSPARENT = "."


class GridError(Exception):
    pass


def parse(path):
    settings, rows, inGrid = {}, [], False
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.rstrip()
        if inGrid:
            if line:
                rows.append((number, line))
            continue
        if not line or line.startswith("#"):
            continue
        if line == "grid":
            inGrid = True
            continue
        key, _, value = line.partition(" ")
        if key not in ("output", "format", "transparent", "disabled"):
            raise GridError(f"{path}({number}): unknown key '{key}'")
        settings[key] = value.strip()
    for key in ("output", "format"):
        if key not in settings:
            raise GridError(f"{path}: missing '{key}'")
    if not rows:
        raise GridError(f"{path}: no grid")
    width = len(rows[0][1])
    for number, row in rows:
        if len(row) != width:
            raise GridError(f"{path}({number}): row is {len(row)} wide, expected {width}")
        for ch in row:
            if ch != TRANSPARENT and ch not in INDEX:
                raise GridError(f"{path}({number}): unknown colour letter '{ch}'")
    return settings, [row for _, row in rows]


def resolve(path, settings, rows):
    """Colour indexes per pixel, and the transparency mask (True = see-through)."""
    fmt = settings["format"]
    key = settings.get("transparent")
    if fmt.startswith("bmp") and key is None:
        # An opaque picture: every pixel is drawn.
        if any(TRANSPARENT in row for row in rows):
            raise GridError(f"{path}: '.' needs a 'transparent' colour")
        background = INDEX["k"]
    elif fmt.startswith("bmp"):
        if key not in INDEX:
            raise GridError(f"{path}: 'transparent' must be a colour letter")
        if any(key in row for row in rows):
            raise GridError(f"{path}: the transparent colour '{key}' is used in the picture")
        if rows[-1][0] != TRANSPARENT:
            raise GridError(f"{path}: the bottom-left pixel must be transparent")
        background = INDEX[key]
    else:
        background = INDEX["k"]
    pixels = [[background if ch == TRANSPARENT else INDEX[ch] for ch in row] for row in rows]
    mask = [[ch == TRANSPARENT for ch in row] for row in rows]
    return pixels, mask, background


def dark(index):
    r, g, b = PALETTE[index][1]
    return (r * 30 + g * 59 + b * 11) / 100 < 128


def disabledForm(pixels, mask, background):
    """The embossed outline a disabled button shows: grey shape, white shadow."""
    height, width = len(pixels), len(pixels[0])
    shape = [[not mask[y][x] and dark(pixels[y][x]) for x in range(width)] for y in range(height)]
    out = [[background] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if shape[y][x] and x + 1 < width and y + 1 < height:
                out[y + 1][x + 1] = WHITE
    for y in range(height):
        for x in range(width):
            if shape[y][x]:
                out[y][x] = GREY
    return out


def rowsBottomUp(pixels, bits):
    """Packed pixel rows, bottom row first, each padded to 4 bytes."""
    data = bytearray()
    for row in reversed(pixels):
        packed = bytearray()
        if bits == 4:
            padded = row + [0] * (len(row) % 2)
            for i in range(0, len(padded), 2):
                packed.append((padded[i] << 4) | padded[i + 1])
        elif bits == 8:
            packed.extend(row)
        else:  # 1-bit mask rows
            for i in range(0, len(row), 8):
                byte = 0
                for j, bit in enumerate(row[i:i + 8]):
                    byte |= (1 if bit else 0) << (7 - j)
                packed.append(byte)
        packed.extend(b"\0" * (-len(packed) % 4))
        data += packed
    return bytes(data)


def colourTable(count):
    colours = [rgb for _, rgb in PALETTE]
    if count == 256:
        # The 16 named colours, a 6x6x6 cube and a grey ramp fill the rest.
        levels = (0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF)
        colours += [(r, g, b) for r in levels for g in levels for b in levels]
        colours += [(v, v, v) for v in range(8, 248, 10)]
    assert len(colours) == count
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


# BITMAPINFOHEADER: size 40, width, height (positive: bottom-up; an icon stores twice
# the height for its colour and mask planes), planes 1, bit count, compression 0
# (BI_RGB), image size, x and y pixels per metre, colours used, colours important.
def infoHeader(width, height, bits, imageSize, coloursUsed):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, imageSize, 3780, 3780, coloursUsed, 0)


# BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixels.
def writeBmp(pixels, bits):
    height, width = len(pixels), len(pixels[0])
    colours = 1 << bits
    table = colourTable(colours)
    image = rowsBottomUp(pixels, bits)
    offset = 14 + 40 + len(table)
    return (struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
            + infoHeader(width, height, bits, len(image), colours) + table + image)


# ICONDIR: reserved 0, type 1 (icon), entry count. ICONDIRENTRY: width, height, colour
# count, reserved, planes, bit count, size of the image data, offset of the image data.
# The image data: BITMAPINFOHEADER (double height), colour table, colour plane, mask
# plane (1 = transparent).
def writeIco(pixels, mask):
    height, width = len(pixels), len(pixels[0])
    table = colourTable(16)
    xor = rowsBottomUp(pixels, 4)
    andPlane = rowsBottomUp(mask, 1)
    image = infoHeader(width, height * 2, 4, len(xor) + len(andPlane), 16) + table + xor + andPlane
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def render(path):
    """The target path and the bytes that a grid file describes."""
    settings, rows = parse(path)
    pixels, mask, background = resolve(path, settings, rows)
    if settings.get("disabled") == "auto":
        disabled = disabledForm(pixels, mask, background)
        pixels = [normal + grey for normal, grey in zip(pixels, disabled)]
    fmt = settings["format"]
    if fmt == "bmp4":
        data = writeBmp(pixels, 4)
    elif fmt == "bmp8":
        data = writeBmp(pixels, 8)
    elif fmt == "ico4":
        data = writeIco(pixels, mask)
    else:
        raise GridError(f"{path}: unknown format '{fmt}'")
    return RESOURCES / settings["output"], data


def main(arguments):
    check = "--check" in arguments
    grids = [Path(a) for a in arguments if a != "--check"] or sorted((RESOURCES / "art").glob("*.txt"))
    stale = []
    try:
        for grid in grids:
            target, data = render(grid)
            if check:
                if not target.exists() or target.read_bytes() != data:
                    stale.append(str(target.relative_to(ROOT)))
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            print(f"{grid.name} -> {target.relative_to(ROOT)}")
    except GridError as error:
        sys.exit(f"pixelart: {error}")
    if stale:
        sys.exit("pixelart: not made from their grids: " + ", ".join(stale))


if __name__ == "__main__":
    main(sys.argv[1:])
