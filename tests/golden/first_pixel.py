#!/usr/bin/python3
"""Prints the first pixel of a golden picture as six hex digits (rrggbb): what
the hosts in the tests print for the frame that golden holds."""
import sys

from PIL import Image

red, green, blue = Image.open(sys.argv[1]).convert("RGB").getpixel((0, 0))
print(f"{red:02x}{green:02x}{blue:02x}")
