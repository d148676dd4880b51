#!/usr/bin/env python3
"""Decodes golden pictures into raw RGB frames for the tests of every build:
png_to_raw.py PNG RGB. A missing PNG makes no RGB file (the test then says
the golden is missing and leaves the picture it drew)."""
import os
import sys

from PIL import Image

source, target = sys.argv[1], sys.argv[2]
if os.path.exists(target):
    os.remove(target)
if os.path.exists(source):
    with Image.open(source) as picture:
        if picture.size != (160, 96):
            sys.exit(f"{source}: {picture.size[0]} x {picture.size[1]}, not 160 x 96")
        rgb = picture.convert("RGB").tobytes()
    with open(target + ".part", "wb") as out:
        out.write(rgb)
    os.replace(target + ".part", target)
