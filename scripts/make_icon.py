#!/usr/bin/python3
"""Makes drive.exe's icon from a frame the scene drew: the middle 96 x 96
pixels of the 160 x 96 frame (sky, sun, road and car), averaged down to
48, 32 and 16 pixels square, as an .ico of 32-bit bitmaps.

    drive raw --frames 1 | make_icon.py ICO"""
import struct
import sys

WIDTH, HEIGHT = 160, 96
CROP_LEFT = (WIDTH - HEIGHT) // 2
SIZES = (48, 32, 16)  # each divides 96, so every icon pixel averages a whole square

frame = sys.stdin.buffer.read()
if len(frame) != WIDTH * HEIGHT * 3:
    sys.exit("make_icon.py: expected one frame of %d bytes, got %d" % (WIDTH * HEIGHT * 3, len(frame)))


def pixel(row, column):
    at = 3 * (WIDTH * row + CROP_LEFT + column)
    return frame[at:at + 3]


def bitmap(size):
    """A BITMAPINFOHEADER, BGRA rows from the bottom, and an all-clear AND mask."""
    step = HEIGHT // size
    rows = []
    for row in range(size):
        line = bytearray()
        for column in range(size):
            square = [pixel(row * step + r, column * step + c) for r in range(step) for c in range(step)]
            red, green, blue = (round(sum(p[i] for p in square) / len(square)) for i in range(3))
            line += bytes((blue, green, red, 255))
        rows.append(bytes(line))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(reversed(rows)) + mask_row * size


images = [bitmap(size) for size in SIZES]
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, image in zip(SIZES, images):
    out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
out += b"".join(images)
with open(sys.argv[1], "wb") as icon:
    icon.write(out)
