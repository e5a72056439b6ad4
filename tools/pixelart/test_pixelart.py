#!/usr/bin/env python3
"""Tests of the pixel art generator and of the pictures it made: python3 -m unittest
discover tools/pixelart (from the repository root)."""

import struct
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pixelart  # noqa: E402


def grid(text):
    handle = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    handle.write(text)
    handle.close()
    return Path(handle.name)


def bytesOf(text):
    path = grid(text)
    try:
        return pixelart.render(path)[1]
    finally:
        path.unlink()


def info(data, offset=14):
    """The BITMAPINFOHEADER fields at offset."""
    return struct.unpack_from("<IiiHHIIiiII", data, offset)


class BitmapLayout(unittest.TestCase):
    # Three pixels wide: 2 bytes of pixels per row, padded to 4.
    TEXT = "output x.bmp\nformat bmp4\ngrid\nkrw\nbyd\n"

    def test_headers(self):
        data = bytesOf(self.TEXT)
        magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data)
        self.assertEqual((magic, size, offset), (b"BM", len(data), 14 + 40 + 64))
        size, width, height, planes, bits, compression, image, _, _, used, _ = info(data)
        self.assertEqual((size, width, height, planes, bits, compression), (40, 3, 2, 1, 4, 0))
        self.assertEqual((image, used), (8, 16))

    def test_rows_bottom_up_high_nibble_first_padded(self):
        data = bytesOf(self.TEXT)
        pixels = data[14 + 40 + 64:]
        b, y, d = pixelart.INDEX["b"], pixelart.INDEX["y"], pixelart.INDEX["d"]
        k, r, w = pixelart.INDEX["k"], pixelart.INDEX["r"], pixelart.INDEX["w"]
        self.assertEqual(pixels, bytes([b << 4 | y, d << 4, 0, 0, k << 4 | r, w << 4, 0, 0]))

    def test_palette_is_the_classic_sixteen(self):
        data = bytesOf(self.TEXT)
        table = data[54:54 + 64]
        self.assertEqual(table[4 * pixelart.INDEX["o"]:4 * pixelart.INDEX["o"] + 4], bytes([0x00, 0x80, 0x80, 0]))
        self.assertEqual(table[4 * pixelart.INDEX["s"]:4 * pixelart.INDEX["s"] + 4], bytes([0xC0, 0xC0, 0xC0, 0]))

    def test_eight_bit_has_256_colours_and_a_byte_per_pixel(self):
        data = bytesOf("output x.bmp\nformat bmp8\ntransparent p\ngrid\nyw\n.k\n")
        self.assertEqual(info(data)[4], 8)
        self.assertEqual(info(data)[9], 256)
        pixels = data[14 + 40 + 1024:]
        p, k, y, w = (pixelart.INDEX[c] for c in "pkyw")
        self.assertEqual(pixels, bytes([p, k, 0, 0, y, w, 0, 0]))


class Transparency(unittest.TestCase):
    def test_dot_takes_the_transparent_colour(self):
        data = bytesOf("output x.bmp\nformat bmp4\ntransparent o\ngrid\nk.\n.k\n")
        o, k = pixelart.INDEX["o"], pixelart.INDEX["k"]
        self.assertEqual(data[-8:-6], bytes([o << 4 | k]) + b"\0")

    def test_refusals(self):
        cases = {
            "transparent colour drawn": "output x.bmp\nformat bmp4\ntransparent o\ngrid\no.\n.k\n",
            "bottom-left not transparent": "output x.bmp\nformat bmp4\ntransparent o\ngrid\n..\nk.\n",
            "dot in an opaque picture": "output x.bmp\nformat bmp4\ngrid\nk.\nkk\n",
            "uneven rows": "output x.bmp\nformat bmp4\ngrid\nkk\nk\n",
            "unknown letter": "output x.bmp\nformat bmp4\ngrid\nkz\n",
            "unknown key": "output x.bmp\nformat bmp4\ncolour k\ngrid\nk\n",
            "no output": "format bmp4\ngrid\nk\n",
            "no grid": "output x.bmp\nformat bmp4\n",
            "unknown format": "output x.bmp\nformat png\ngrid\nk\n",
        }
        for name, text in cases.items():
            with self.subTest(name), self.assertRaises(pixelart.GridError):
                bytesOf(text)


class DisabledForm(unittest.TestCase):
    def test_dark_pixels_turn_grey_with_a_white_shadow(self):
        data = bytesOf("output x.bmp\nformat bmp4\ntransparent o\ndisabled auto\ngrid\nky.\n...\n...\n")
        self.assertEqual(info(data)[1:3], (6, 3))
        pixels = data[14 + 40 + 64:]
        rows = [pixels[i * 4:i * 4 + 3] for i in range(3)][::-1]  # top row first
        unpacked = [[(b >> 4, b & 15)[j % 2] for j, b in enumerate(byte for byte in row for _ in (0, 1))] for row in rows]
        o, k, y, d, w = (pixelart.INDEX[c] for c in "okydw")
        self.assertEqual(unpacked[0], [k, y, o, d, o, o])  # yellow is light: no outline
        self.assertEqual(unpacked[1], [o, o, o, o, w, o])
        self.assertEqual(unpacked[2], [o] * 6)


class Icon(unittest.TestCase):
    def test_directory_entry_and_planes(self):
        text = "output x.ico\nformat ico4\ngrid\n" + "\n".join(["r" * 8 + "." * 24] + ["." * 32] * 31) + "\n"
        data = bytesOf(text)
        self.assertEqual(struct.unpack_from("<HHH", data), (0, 1, 1))
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
        self.assertEqual((width, height, colours, planes, bits, offset), (32, 32, 16, 1, 4, 22))
        self.assertEqual(size, len(data) - 22)
        self.assertEqual(info(data, 22)[1:5], (32, 64, 1, 4))
        colour = data[22 + 40 + 64:22 + 40 + 64 + 512]
        mask = data[22 + 40 + 64 + 512:]
        self.assertEqual(len(mask), 128)
        # Top row is stored last: 8 opaque red pixels, then see-through black.
        r = pixelart.INDEX["r"]
        self.assertEqual(colour[-16:], bytes([r << 4 | r] * 4 + [0] * 12))
        self.assertEqual(mask[-4:], bytes([0x00, 0xFF, 0xFF, 0xFF]))
        self.assertEqual(mask[:4], bytes([0xFF] * 4))


class ProgramPictures(unittest.TestCase):
    """The committed pictures are what their grids make, in the sizes the program needs."""

    GRIDS = sorted((pixelart.RESOURCES / "art").glob("*.txt"))

    def pictures(self):
        for path in self.GRIDS:
            target, data = pixelart.render(path)
            yield target.relative_to(pixelart.RESOURCES).as_posix(), data, pixelart.parse(path)[0]

    def test_committed_files_are_current(self):
        for name, data, _ in self.pictures():
            with self.subTest(name):
                self.assertEqual((pixelart.RESOURCES / name).read_bytes(), data)

    def test_sizes_depths_and_transparent_colours(self):
        wanted = {
            "glyphs/open.bmp": (32, 16, 4, "p"), "glyphs/exit.bmp": (32, 16, 4, "o"),
            "glyphs/toolbar.bmp": (32, 16, 4, "p"), "glyphs/sizebar.bmp": (32, 16, 4, "o"),
            "glyphs/zoom.bmp": (32, 16, 4, "o"), "glyphs/help.bmp": (32, 16, 4, "o"),
            "glyphs/ok.bmp": (36, 18, 4, "o"),
            "tree/leaf.bmp": (14, 14, 8, "p"), "tree/open.bmp": (14, 14, 8, "p"), "tree/closed.bmp": (14, 14, 8, "p"),
        }
        for drive in ("floppy", "fixed", "network", "cdrom", "ramdisk", "unknown"):
            wanted[f"drives/{drive}.bmp"] = (16, 9, 4, None)
        made = {name: (data, settings) for name, data, settings in self.pictures()}
        self.assertTrue(set(wanted) | {"icons/mainicon.ico", "icons/stop.ico"} <= set(made))
        for name, (width, height, bits, transparent) in wanted.items():
            with self.subTest(name):
                data, settings = made[name]
                _, w, h, _, b, compression, _, _, _, _, _ = info(data)
                self.assertEqual((w, h, b, compression), (width, height, bits, 0))
                self.assertEqual(settings.get("transparent"), transparent)
        for name in ("icons/mainicon.ico", "icons/stop.ico"):
            with self.subTest(name):
                self.assertEqual(struct.unpack_from("<BBBBHH", made[name][0], 6), (32, 32, 16, 0, 1, 4))


if __name__ == "__main__":
    unittest.main()
