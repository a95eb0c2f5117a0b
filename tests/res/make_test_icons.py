#!/usr/bin/env python3
"""Writes the small .ico fixtures of the resource tests.

pair.ico   a 16 x 16 4-bit image (all red) and a 32 x 32 1-bit image: black
           left half, white right half; its top four rows are masked, so
           they show the screen there (left) or invert it (right).
alpha.ico  one 32 x 32 32-bit image: colour (8x, 8y, 0x40); opaque for
           x < 16, half transparent for 16 <= x < 24, transparent beyond.
Usage: make_test_icons.py OUTPUT_DIR
"""
import struct
import sys


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_rows(width, height, bits, value_at):
    """Bottom-up rows of `bits`-bit values, each padded to 4 bytes."""
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(row_bytes(width, bits))
        for x in range(width):
            v = value_at(x, y)
            if bits >= 8:
                n = bits // 8
                row[x * n:(x + 1) * n] = v.to_bytes(n, 'little')
            else:
                bit = x * bits
                row[bit // 8] |= v << (8 - bits - bit % 8)
        out += row
    return bytes(out)


def image(width, height, bits, palette, color_at, mask_at):
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0,
                         0, 0, 0, len(palette), 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    return (header + pal + pack_rows(width, height, bits, color_at) +
            pack_rows(width, height, 1, mask_at))


def ico(images):
    """images: (width, height, colour count, bits, data)."""
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (w, h, colors, bits, data) in images:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, colors, 0, 1, bits,
                           len(data), offset)
        offset += len(data)
    return out + b''.join(img[4] for img in images)


def main(out_dir):
    red16 = image(16, 16, 4, [(0, 0, 0), (255, 0, 0)] + [(0, 0, 0)] * 14,
                  lambda x, y: 1, lambda x, y: 0)
    halves = image(32, 32, 1, [(0, 0, 0), (255, 255, 255)],
                   lambda x, y: 1 if x >= 16 else 0,
                   lambda x, y: 1 if y < 4 else 0)
    with open(f'{out_dir}/pair.ico', 'wb') as f:
        f.write(ico([(16, 16, 16, 4, red16), (32, 32, 2, 1, halves)]))

    def rgba(x, y):
        alpha = 255 if x < 16 else 128 if x < 24 else 0
        return (alpha << 24) | ((8 * x) << 16) | ((8 * y) << 8) | 0x40
    blended = image(32, 32, 32, [], rgba, lambda x, y: 0)
    with open(f'{out_dir}/alpha.ico', 'wb') as f:
        f.write(ico([(32, 32, 0, 32, blended)]))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
