#!/usr/bin/env python3
"""Draws the bookmark image strip: 14 ribbons of 14 x 14 pixels on fuchsia.

Images 0..8 are the numbered bookmarks 1..9 (a slate ribbon with a white digit);
images 9..13 are the coloured bookmarks yellow, red, green, blue and purple.
Fuchsia (#FF00FF) marks the transparent parts. Run from this folder:
    python3 make_bookmark_images.py > ../InkoryBookmarkImages.png
"""
import struct
import sys
import zlib

SIZE = 14
COUNT = 14
FUCHSIA = (255, 0, 255)

# 3 x 5 pixel digits.
DIGITS = {
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}

SLATE = (70, 90, 120)
COLOURS = [(240, 200, 40), (210, 50, 50), (60, 160, 70), (50, 100, 210), (140, 70, 170)]


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def inside_ribbon(x, y):
    """A ribbon from column 3 to 10, rows 1 to 12, with a notch cut into its foot."""
    if not (3 <= x <= 10 and 1 <= y <= 12):
        return False
    notch_depth = 3 - min(abs(x - 6.5), 3.5)  # deepest in the middle
    return y <= 12 - notch_depth


def ribbon(colour, digit=None):
    pixels = [[FUCHSIA] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if not inside_ribbon(x, y):
                continue
            edge = not all(inside_ribbon(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                pixels[y][x] = shade(colour, 0.6)
            elif x == 4:
                pixels[y][x] = shade(colour, 1.3)  # a light stripe on the left
            else:
                pixels[y][x] = colour
    if digit:
        for row, bits in enumerate(DIGITS[digit]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    pixels[3 + row][5 + col] = (255, 255, 255)
    return pixels


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    images = [ribbon(SLATE, str(n)) for n in range(1, 10)] + [ribbon(c) for c in COLOURS]
    assert len(images) == COUNT
    rows = [sum((image[y] for image in images), []) for y in range(SIZE)]
    sys.stdout.buffer.write(png(SIZE * COUNT, SIZE, rows))


if __name__ == "__main__":
    main()
