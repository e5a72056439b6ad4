#!/usr/bin/env python3
"""Prints the shape of the X pointer now shown on $DISPLAY: "nwse" for a double arrow
from the top-left to the bottom-right corner, "nesw" for the other diagonal, "other" for
anything else (an arrow, a four-way arrow), then its size.

The server's own picture of the pointer (XFixes), since a screen grab never holds it.
"""
import ctypes
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_short),
        ("y", ctypes.c_short),
        ("width", ctypes.c_ushort),
        ("height", ctypes.c_ushort),
        ("xhot", ctypes.c_ushort),
        ("yhot", ctypes.c_ushort),
        ("cursor_serial", ctypes.c_ulong),
        ("pixels", ctypes.POINTER(ctypes.c_ulong)),
        ("atom", ctypes.c_ulong),
        ("name", ctypes.c_char_p),
    ]


def classify(width, height, argb):
    """The diagonal whose band holds the pointer's dark pixels, if one clearly does."""
    dark = []
    for y in range(height):
        for x in range(width):
            p = argb[y * width + x]
            alpha, rgb = (p >> 24) & 0xFF, p & 0xFFFFFF
            r, g, b = rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF
            if alpha > 128 and r + g + b < 3 * 64:
                dark.append((x, y))
    if not dark:
        return "other"
    cx = sum(x for x, _ in dark) / len(dark)
    cy = sum(y for _, y in dark) / len(dark)
    main = sum(1 for x, y in dark if abs((x - cx) - (y - cy)) <= 1.5)
    anti = sum(1 for x, y in dark if abs((x - cx) + (y - cy)) <= 1.5)
    # A double arrow lies along its diagonal; a four-way arrow or a plain arrow does not
    # stand out along one diagonal that much.
    if main >= 12 and main >= 3 * anti:
        return "nwse"
    if anti >= 12 and anti >= 3 * main:
        return "nesw"
    return "other"


def main():
    x11 = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    major, minor = ctypes.c_int(4), ctypes.c_int(0)
    if not xfixes.XFixesQueryVersion(display, ctypes.byref(major), ctypes.byref(minor)):
        sys.exit("no XFixes")
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit("no pointer image")
    i = image.contents
    print(classify(i.width, i.height, i.pixels), f"{i.width}x{i.height}")


if __name__ == "__main__":
    main()
