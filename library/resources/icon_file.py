"""Writes a 32-bit .ico file of several square sizes from a pixel function; the programs'
make_icon.py scripts draw their pictures with it."""
import struct


def _image(pixel, size):
    rows = []
    for y in reversed(range(size)):  # bitmaps run bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            row += bytes((b, g, r, a))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def write_icon(path, pixel, sizes=(16, 32)):
    """pixel(x, y, size) gives (r, g, b, a) of the pixel at x, y of the image of that size."""
    images = [_image(pixel, s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)
