#!/usr/bin/env python3
"""Writes menu_image.bmp: the editor's own 16x16 toolbar and menu images in one strip.

Image k of the strip has index 15 + k in the toolbar's image list (indexes 0-14 are the
common controls' standard images). Magenta (FF00FF) is transparent. Cells that no command
uses stay transparent.
"""
import math
import struct
import sys

SIZE = 16
MAGENTA = (255, 0, 255)
INK = (32, 32, 96)
BLUE = (40, 90, 200)
GREEN = (30, 150, 60)
RED = (200, 40, 40)
ORANGE = (230, 140, 20)
GREY = (120, 120, 120)
PAPER = (250, 250, 240)
GLASS = (190, 225, 255)


class Cell:
    def __init__(self):
        self.px = [[MAGENTA] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def ring(self, cx, cy, r, c, inside=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if abs(d - r) < 0.75:
                    self.set(x, y, c)
                elif inside and d < r:
                    self.set(x, y, inside)

    def arrow(self, x, y, down, c):
        """A 7-wide arrow whose tip is at (x, y)."""
        step = -1 if down else 1
        for i in range(4):
            self.fill(x - i, y + step * i, x + i, y + step * i, c)
        for i in range(4, 7):
            self.fill(x - 1, y + step * i, x + 1, y + step * i, c)


def magnifier(cell, cx=6, cy=6, r=4.5):
    cell.ring(cx, cy, r, INK, GLASS)
    cell.line(int(cx + 3), int(cy + 3), int(cx + 7), int(cy + 7), INK)
    cell.line(int(cx + 4), int(cy + 3), int(cx + 8), int(cy + 7), INK)


def flag(cell):
    cell.line(2, 1, 2, 14, INK)
    cell.fill(3, 1, 9, 6, ORANGE)


def not_equal(cell, x=1, y=3):
    cell.fill(x, y, x + 8, y, RED)
    cell.fill(x, y + 3, x + 8, y + 3, RED)
    cell.line(x + 6, y - 2, x + 2, y + 5, RED)


def goto_address(cell):
    cell.fill(1, 7, 8, 8, BLUE)
    for i in range(4):
        cell.line(8 + i, 4 + i, 8 + i, 11 - i, BLUE)
    cell.fill(13, 2, 14, 13, INK)


def with_arrow(base, down, x=12):
    """The base drawing with a green arrow at the lower right: down for next, up for previous."""
    def draw(cell):
        base(cell)
        cell.arrow(x, 15 if down else 9, down, GREEN)
    return draw


def watch_add(cell):
    flag(cell)
    cell.fill(9, 11, 15, 12, GREEN)
    cell.fill(11, 9, 12, 14, GREEN)


def support_site(cell):
    cell.ring(8, 8, 6.5, BLUE, GLASS)
    cell.line(1, 8, 14, 8, BLUE)
    cell.line(8, 2, 8, 14, BLUE)
    cell.ring(8, 8, 3.2, BLUE)


def compare(cell):
    for x0 in (1, 8):
        cell.fill(x0, 2, x0 + 6, 13, PAPER)
        cell.frame(x0, 2, x0 + 6, 13, INK)
        for y in range(4, 12, 2):
            cell.line(x0 + 2, y, x0 + 4, y, GREY)
    cell.fill(10, 8, 12, 8, RED)


def settings(cell):
    for a in range(8):
        ang = a * math.pi / 4
        x, y = 8 + 6 * math.cos(ang), 8 + 6 * math.sin(ang)
        cell.fill(int(x) - 1, int(y) - 1, int(x), int(y), GREY)
    cell.ring(8, 8, 4.5, INK, GREY)
    cell.ring(8, 8, 1.8, INK, MAGENTA)


def mismatch_search(cell):
    magnifier(cell, 9, 9, 4.5)
    not_equal(cell, 0, 2)


def fill(cell):
    for row in range(3):
        for col in range(3):
            x0, y0 = 1 + col * 5, 1 + row * 5
            cell.fill(x0, y0, x0 + 3, y0 + 3, ORANGE if (row + col) % 2 == 0 else BLUE)


def grep(cell):
    cell.fill(0, 4, 12, 13, (240, 200, 90))
    cell.fill(0, 2, 5, 4, (240, 200, 90))
    cell.frame(0, 4, 12, 13, INK)
    magnifier(cell, 9, 8, 3.5)


# Strip position k (index 15 + k) -> drawing.
DRAWINGS = {
    1: goto_address,                       # 16 go to address
    2: with_arrow(magnifier, True),        # 17 search next
    3: with_arrow(magnifier, False),       # 18 search previous
    4: watch_add,                          # 19
    5: with_arrow(flag, True, 11),         # 20 next watch point
    6: with_arrow(flag, False, 11),        # 21 previous watch point
    8: support_site,                       # 23
    9: compare,                            # 24
    10: settings,                          # 25 application settings
    11: mismatch_search,                   # 26
    12: with_arrow(not_equal, True),       # 27 mismatch next
    13: with_arrow(not_equal, False),      # 28 mismatch previous
    15: fill,                              # 30
    23: grep,                              # 38
}
COUNT = max(DRAWINGS) + 1


def main(path):
    cells = []
    for k in range(COUNT):
        cell = Cell()
        if k in DRAWINGS:
            DRAWINGS[k](cell)
        cells.append(cell)
    width = SIZE * COUNT
    row_bytes = (width * 3 + 3) & ~3
    pixels = b""
    for y in reversed(range(SIZE)):  # bottom-up
        row = b""
        for cell in cells:
            for (r, g, b) in cell.px[y]:
                row += bytes((b, g, r))
        pixels += row + b"\0" * (row_bytes - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "menu_image.bmp")
