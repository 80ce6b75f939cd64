#!/usr/bin/env python3
"""Writes Vesperlind.ico: an arrow going down into an open box, 16x16 and 32x32, 32-bit."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "library", "resources"))
from icon_file import write_icon  # noqa: E402


def pixel(x, y, size):
    s = size / 32.0
    px, py = (x + 0.5) / s, (y + 0.5) / s  # in a 32 x 32 grid
    # Arrow: a shaft and a head pointing down into the box.
    if 13 <= px <= 19 and 2 <= py <= 12:
        return (40, 150, 60, 255)
    if 12 <= py <= 19 and abs(px - 16) <= (19 - py) * 1.1:
        return (40, 150, 60, 255)
    # Box: front face, with a darker rim and flaps.
    if 6 <= px <= 26 and 17 <= py <= 29:
        if px < 7.5 or px > 24.5 or py > 27.5 or py < 18.5:
            return (90, 50, 120, 255)
        return (170, 120, 200, 255) if int(py) % 4 else (150, 100, 185, 255)
    if 15 <= py <= 17 and (3 <= px <= 10 or 22 <= px <= 29):
        return (120, 80, 155, 255)
    return (0, 0, 0, 0)


def main(path):
    write_icon(path, pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Vesperlind.ico")
