#!/usr/bin/env python3
"""Writes Siltmorran.ico: a magnifying glass over a block of bytes, 16x16 and 32x32, 32-bit."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "library", "resources"))
from icon_file import write_icon  # noqa: E402


def pixel(x, y, size):
    s = size / 32.0
    cx, cy, r = 13 * s, 13 * s, 8.5 * s
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    # Handle: a thick line from the lens towards the lower right.
    hx, hy = x + 0.5 - cx, y + 0.5 - cy
    along = (hx + hy) / math.sqrt(2)
    across = abs(hx - hy) / math.sqrt(2)
    if r + 1 * s < along < 17 * s and across < 2.2 * s:
        return (40, 40, 120, 255)
    if abs(d - r) < 1.6 * s:
        return (60, 60, 160, 255)
    if d < r:
        # Lens: rows of "bytes" seen through glass.
        row = int((y / s) // 4) % 2
        col = int((x / s) // 3) % 2
        return (200, 230, 255, 255) if (row ^ col) else (150, 200, 250, 255)
    # Background: a pale sheet of bytes in the upper left.
    if x < 22 * s and y < 22 * s and (int(y / s) % 4) != 3:
        return (235, 235, 225, 255) if int(x / s) % 3 else (200, 200, 190, 255)
    return (0, 0, 0, 0)


def main(path):
    write_icon(path, pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Siltmorran.ico")
