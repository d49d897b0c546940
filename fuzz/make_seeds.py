#!/usr/bin/env python3
"""Writes the small BMP, TIFF, PNG and SVG seeds of the logo fuzzer (JPEG seeds are the built
pictures)."""
import struct
import sys
import zlib
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)


def bmp(name, width, height, bits, pixels, palette=b"", compression=0):
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, len(palette) // 4, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    (out / name).write_bytes(head + info + palette + pixels)


def stride(width, bits):
    return ((width * bits + 31) // 32) * 4


row = lambda y: b"".join(bytes((x * 40 % 256, y * 60 % 256, 200)) for x in range(5))
bmp("rgb24.bmp", 5, 3, 24, b"".join(row(y).ljust(stride(5, 24), b"\0") for y in range(3)))
grey = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(256))
bmp("pal8.bmp", 4, 4, 8, bytes(range(0, 256, 16)), grey)
bmp("mono.bmp", 9, 2, 1, b"\xaa\x80\0\0\x55\x00\0\0", b"\0\0\0\0\xff\xff\xff\0")
# Run-length 8 bits: two rows of runs, end of line, end of picture.
bmp("rle8.bmp", 6, 2, 8, b"\x06\x01\x00\x00\x03\x02\x03\x05\x00\x01", grey, compression=1)


def tiff(name, endian, width, height, samples, data, compression=1):
    e = "<" if endian == "II" else ">"
    entries = []

    def tag(t, typ, count, value):
        entries.append((t, typ, count, value))

    data_offset = 8
    ifd_offset = data_offset + len(data)
    ifd_offset += ifd_offset % 2
    tag(256, 3, 1, width)
    tag(257, 3, 1, height)
    tag(258, 3, 1, 8)
    tag(259, 3, 1, compression)
    tag(262, 3, 1, 2 if samples == 3 else 1)
    tag(273, 4, 1, data_offset)
    tag(277, 3, 1, samples)
    tag(278, 3, 1, height)
    tag(279, 4, 1, len(data))
    body = struct.pack(e + "2sHI", endian.encode(), 42, ifd_offset) + data
    body = body.ljust(ifd_offset, b"\0")
    body += struct.pack(e + "H", len(entries))
    for t, typ, count, value in entries:
        if typ == 3:
            body += struct.pack(e + "HHIHH", t, typ, count, value, 0)
        else:
            body += struct.pack(e + "HHII", t, typ, count, value)
    body += struct.pack(e + "I", 0)
    (out / name).write_bytes(body)


tiff("rgb-le.tif", "II", 3, 2, 3, bytes(range(18)))
tiff("grey-be.tif", "MM", 4, 2, 1, bytes(range(0, 256, 32)))
# Deflate: a few bytes that expand to a picture larger than a logo is kept, so the reducing
# reader runs.
tiff("deflate-large.tif", "II", 3000, 1200, 1, zlib.compress(bytes(3000 * 1200), 9), compression=8)


def png(name, width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\0" + r for r in rows)
    (out / name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                             chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Transparent corners around an opaque red middle, half-transparent blue edges.
png("alpha.png", 6, 4, [bytes(((200, 0, 0, 255) if 0 < x < 5 and 0 < y < 3 else
                               (0, 0, 255, 128) if x in (0, 5) and y in (1, 2) else
                               (0, 0, 0, 0))[c] for x in range(6) for c in range(4))
                         for y in range(4)])
png("large.png", 2600, 1000, [bytes(2600 * 4) for _ in range(1000)])
(out / "logo.svg").write_text(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
    'viewBox="0 0 40 20" width="40mm" height="20mm">\n'
    '  <defs><g id="dot"><circle cx="3" cy="3" r="2" fill="#c00"/></g></defs>\n'
    '  <rect x="1" y="1" width="38" height="18" rx="3" fill="none" stroke="#036" '
    'stroke-width="0.8"/>\n'
    '  <use xlink:href="#dot" x="4" y="7"/><use xlink:href="#dot" x="28" y="7"/>\n'
    '  <path d="M10 15 Q20 2 30 15" fill="none" stroke="#036" stroke-width="1.5"/>\n'
    '  <text x="20" y="12" font-size="4" text-anchor="middle">Logo</text>\n'
    '</svg>\n')
