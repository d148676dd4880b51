#!/usr/bin/env python3
"""Runs the README's ctypes example against a built library: it must print
the first pixel of the golden frame 0, and its declaration must refuse an
immutable bytes."""
import ctypes
import os
import re
import sys

from PIL import Image

readme, library = sys.argv[1], sys.argv[2]
example = re.search(r"```python\n(.*?)```", open(readme, encoding="utf-8").read(), re.S).group(1)
example = example.replace('"libscene.so.1"', repr(library))
printed = []
namespace = {"print": lambda *values: printed.append(" ".join(map(str, values)))}
exec(example, namespace)
golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "fresh-frame-0.png")
expected = "%02x%02x%02x" % Image.open(golden).convert("RGB").getpixel((0, 0))
if printed != [expected]:
    sys.exit(f"the example printed {printed}, not ['{expected}']")
scene, size = namespace["scene"], namespace["FrameBytes"]
try:
    scene.DrawFrame(bytes(size), 0, 0)
except ctypes.ArgumentError:
    pass
else:
    sys.exit("DrawFrame took an immutable bytes and wrote into it")
print("the README's ctypes example draws and refuses bytes")
