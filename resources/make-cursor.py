#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Quillset's hand pointer and writes it as HAND-M.CUR: one 32 x 32 image in 32-bit
colour with transparency, the hotspot at the tip of the pointing finger."""
import struct
import sys

# '.' clear, 'K' outline, 'W' fill, 'S' shade. The hotspot is the '*' (outline there too).
HAND = """
.....*K.........
....KWWK........
....KWWK........
....KWWK........
....KWWK........
....KWWKKK......
....KWWKWWKKK...
....KWWKWWKWWKK.
.KK.KWWKWWKWWKWK
KWWKKWWWWWWWWKWK
KWWWKWWWWWWWWWWK
.KWWKWWWWWWWWWWK
..KWWWWWWWWWWWWK
..KWWWWWWWWWWWSK
...KWWWWWWWWWWSK
...KWWWWWWWWWSK.
....KWWWWWWWWSK.
....KWWWWWWWWSK.
.....KWWWWWWSK..
.....KWWWWWWSK..
.....KKKKKKKKK..
"""
SIZE = 32
COLOURS = {"K": (0, 0, 0, 255), "*": (0, 0, 0, 255), "W": (255, 255, 255, 255),
           "S": (200, 200, 200, 255), ".": (0, 0, 0, 0)}


def pixels():
    rows = [row for row in HAND.strip("\n").split("\n")]
    grid = [[COLOURS["."]] * SIZE for _ in range(SIZE)]
    hotspot = (0, 0)
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            grid[y][x] = COLOURS[cell]
            if cell == "*":
                hotspot = (x, y)
    return grid, hotspot


def cur(grid, hotspot):
    xor = b"".join(struct.pack("4B", b, g, r, a) for row in reversed(grid) for (r, g, b, a) in row)
    mask = b""
    for row in reversed(grid):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (SIZE - 1 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    return directory + entry + image


if __name__ == "__main__":
    grid, hotspot = pixels()
    with open(sys.argv[1] if len(sys.argv) > 1 else "HAND-M.CUR", "wb") as out:
        out.write(cur(grid, hotspot))
