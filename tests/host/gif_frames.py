#!/usr/bin/python3
"""Decodes a GIF with Pillow for the C++ tests: a line 'WIDTH HEIGHT FRAMES',
then for each frame a line with its duration in milliseconds and its RGB
pixels, rows from the top."""
import sys

from PIL import Image, ImageSequence

with Image.open(sys.argv[1]) as gif:
    out = sys.stdout.buffer
    out.write(f"{gif.width} {gif.height} {gif.n_frames}\n".encode())
    for frame in ImageSequence.Iterator(gif):
        out.write(f"{frame.info.get('duration')}\n".encode())
        out.write(frame.convert("RGB").tobytes())
