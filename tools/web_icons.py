#!/usr/bin/env python3
"""Draws the web app's icons with the game's own icon tool (sluice_make_icon, built natively):

    tools/web_icons.py MAKE_ICON OUT_DIR BACKGROUND   (BACKGROUND as #rrggbb)

icon-192.png and icon-512.png are the slime on transparency, as the tool draws it. Launchers that cut an icon
to their own shape (maskable-512.png) and iOS, which puts black under transparency (apple-touch-icon.png,
180 px), get the slime smaller, inside the part every shape keeps, over an opaque BACKGROUND.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The share of the icon's side the slime takes: a maskable icon keeps only a centred circle of 80 %.
MASKABLE_SHARE = 0.6
TOUCH_SHARE = 0.8


def read_rgba_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"web_icons: {path} is no PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit(f"web_icons: {path} is not 8-bit RGBA without interlacing")
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, rows


def write_rgb_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def opaque_icon(make_icon, path, size, share, background):
    inner = max(16, round(size * share))
    with tempfile.TemporaryDirectory() as scratch:
        drawn = os.path.join(scratch, "slime.png")
        run(make_icon, drawn, inner)
        width, height, slime = read_rgba_png(drawn)
    left, top = (size - width) // 2, (size - height) // 2
    rows = [bytearray(background * size) for _ in range(size)]
    for y in range(height):
        row, source = rows[top + y], slime[y]
        for x in range(width):
            r, g, b, a = source[4 * x:4 * x + 4]
            at = 3 * (left + x)
            for c, value in enumerate((r, g, b)):
                row[at + c] = (value * a + row[at + c] * (255 - a) + 127) // 255
    write_rgb_png(path, size, rows)


def run(make_icon, out, size):
    if subprocess.run([make_icon, out, str(size)]).returncode != 0:
        sys.exit(f"web_icons: {make_icon} failed")


def main(args):
    if len(args) != 3 or len(args[2]) != 7 or not args[2].startswith("#"):
        sys.exit("usage: web_icons.py MAKE_ICON OUT_DIR #rrggbb")
    make_icon, out_dir = args[0], args[1]
    background = bytes.fromhex(args[2][1:])
    os.makedirs(out_dir, exist_ok=True)
    for size in (192, 512):
        run(make_icon, os.path.join(out_dir, f"icon-{size}.png"), size)
    opaque_icon(make_icon, os.path.join(out_dir, "maskable-512.png"), 512, MASKABLE_SHARE, background)
    opaque_icon(make_icon, os.path.join(out_dir, "apple-touch-icon.png"), 180, TOUCH_SHARE, background)


if __name__ == "__main__":
    main(sys.argv[1:])
