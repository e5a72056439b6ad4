#!/usr/bin/env python3
"""Writes seeds big enough to reach the viewer's own picture memory limit (up to 4 GiB)
into DIR/<target>/, for fuzz/run-long at the production limit. Small files that decode
to gigabytes, and files of many megabytes whose sizes overflow 32-bit products.
    fuzz/make-large-seeds.py DIR"""
import os
import struct
import sys
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def bmp(width, height, bits, compression, pixels, table=b''):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(pixels), 0, 0, 0, 0) + table
    offset = 14 + len(info)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + pixels


def png(width, height, rows=1):
    """An RGBA PNG whose header claims width x height; only `rows` rows of zeros follow."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    z = zlib.compressobj(9)
    row = b'\0' * (1 + 4 * width)
    data = b''.join(z.compress(row) for _ in range(rows)) + z.flush()
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', data) + chunk(b'IEND', b''))


def icon(entries):
    out = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b''
    for w, bits, image in entries:
        out += struct.pack('<BBBBHHII', w & 255, w & 255, 0, 0, 1, bits, len(image), offset + len(body))
        body += image
    return out + body


def emf(records, frame=1000):
    body = b''.join(records) + struct.pack('<5I', 14, 20, 0, 0, 20)
    header = struct.pack('<II4i4iIIIIHHIII2i2i', 1, 88, 0, 0, frame, frame, 0, 0, frame * 100, frame * 100,
                         0x464D4520, 0x10000, 88 + len(body), len(records) + 2, 4, 0, 0, 0, 0, 1000, 1000,
                         1000, 1000)
    return header + body


def stretch_dibits(width, height, bits, compression, pixels):
    colours = 2 if bits <= 8 else 0
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(pixels), 0, 0, colours, 0)
    info += b'\0\0\0\0\xff\xff\xff\0' if colours else b''
    head = 8 + 16 + 4 * 14
    fields = (0, 0, 100, 100, 0, 0, 0, 0, width, height, head, len(info), head + len(info), len(pixels), 0,
              0x00CC0020, 100, 100)
    body = b''.join(struct.pack('<I', v & 0xFFFFFFFF) for v in fields) + info + pixels
    body += bytes(-len(body) % 4)  # records are whole DWORDs
    return struct.pack('<II', 81, 8 + len(body)) + body


def main(root):
    end_of_bitmap = b'\0\1'
    # Bitmaps: an RLE8 file of 1,000,000,000 x 1 that ends at once (4 GB decoded), one of
    # 65535 x 65535 (past any limit), and a 1-bit row of 70,000,000 pixels (8.75 MB).
    folder = os.path.join(root, 'bmp')
    write(folder, 'rle8-1000000000x1.bmp', bmp(1000000000, 1, 8, 1, end_of_bitmap, b'\0' * 8))
    write(folder, 'rle4-65535x65535.bmp', bmp(65535, 65535, 4, 2, end_of_bitmap, b'\0' * 64))
    write(folder, 'mono-70000000x1.bmp', bmp(70000000, 1, 1, 0, b'\x5a' * (70000000 // 8 + 4), b'\0\0\0\0\xff\xff\xff\0'))
    # Icons: the 70,000,000 x 1 one-bit entry (17.5 MB), PNG entries near and past what
    # the platform decodes, and one whose header claims 469762080 x 32.
    folder = os.path.join(root, 'ico')
    row = (70000000 + 31) // 32 * 4
    dib = struct.pack('<IiiHHIIiiII', 40, 70000000, 2, 1, 1, 0, 0, 0, 0, 0, 0) + b'\0\0\0\0\xff\xff\xff\0'
    write(folder, 'mono-70000000x1.ico', icon([(0, 1, dib + b'\xa5' * row + b'\0' * row)]))
    write(folder, 'png-12000.ico', icon([(32, 32, png(12000, 12000, 12000))]))
    write(folder, 'png-20000-in-32.ico', icon([(32, 32, png(20000, 20000, 4))]))
    write(folder, 'png-469762080x32.ico', icon([(32, 32, png(469762080, 32, 0))]))
    # Metafiles: an RLE8 DIB of 30000 x 30000 stretched by a record (900 MB decoded), and a
    # header whose recorded length is just under 4 GiB.
    record = stretch_dibits(30000, 30000, 8, 1, end_of_bitmap)
    for target in ('emf', 'metaplay'):
        write(os.path.join(root, target), 'stretchdibits-rle8-30000.emf', emf([record]))
    huge = bytearray(emf([]))
    huge[48:52] = struct.pack('<I', 0xFFFFFFF0)
    write(os.path.join(root, 'emf'), 'nbytes-4g.emf', bytes(huge))
    # A placeable WMF whose META_STRETCHDIB carries the same DIB: the record's size in
    # words, its function, the raster operation, the usage, the source's height, width, y
    # and x, the destination's height, width, y and x, then the DIB.
    info = struct.pack('<IiiHHIIiiII', 40, 30000, 30000, 1, 8, 1, 2, 0, 0, 0, 0) + b'\0' * 8 + end_of_bitmap
    fields = struct.pack('<I9h', 0x00CC0020, 0, 30000, 30000, 0, 0, 100, 100, 0, 0)
    stretch = struct.pack('<IH', (6 + len(fields) + len(info)) // 2, 0x0F43) + fields + info
    eof = struct.pack('<IH', 3, 0)
    meta = struct.pack('<HHHIHIH', 1, 9, 0x300, (18 + len(stretch) + len(eof)) // 2, 0, len(stretch) // 2, 0)
    meta += stretch + eof
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', head):
        checksum ^= word
    for target in ('wmf', 'metaplay'):
        write(os.path.join(root, target), 'stretchdib-rle8-30000.wmf', head + struct.pack('<H', checksum) + meta)

if __name__ == '__main__':
    main(sys.argv[1])
