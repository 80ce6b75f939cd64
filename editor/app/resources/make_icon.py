#!/usr/bin/env python3
"""Writes Corvelnaut.ico: a page of hexadecimal byte pairs with a pencil, 16x16 and 32x32, 32-bit."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "library", "resources"))
from icon_file import write_icon  # noqa: E402


def pixel(x, y, size):
    s = size / 32.0
    u, v = (x + 0.5) / s, (y + 0.5) / s  # position in a 32-unit square
    # Pencil: a band from the lower right towards the middle, with a dark tip.
    along = (u + v) / 2
    across = abs(u - v)
    if 13 < along < 29 and across < 3.2:
        if along < 16:
            return (50, 40, 30, 255)
        if across > 2.2:
            return (150, 80, 10, 255)
        return (240, 160, 30, 255)
    # Page with a dark border.
    if 3 <= u < 25 and 2 <= v < 30:
        if u < 4 or u >= 24 or v < 3 or v >= 29:
            return (40, 50, 90, 255)
        # Rows of byte pairs: two digit blocks, a gap, two blocks.
        row = int((v - 5) // 4)
        in_row = (v - 5) % 4 < 2.2 and 0 <= row < 6
        col = (u - 6) % 6
        if in_row and 6 <= u < 23 and col < 4.2 and col != 2:
            return (30, 60, 160, 255)
        return (250, 250, 240, 255)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    write_icon(sys.argv[1] if len(sys.argv) > 1 else "Corvelnaut.ico", pixel)
