#!/usr/bin/env python3
"""Runs the README's ctypes example against a built library: it must print
the top of the sky, and its declaration must refuse an immutable bytes."""
import ctypes
import re
import sys

readme, library = sys.argv[1], sys.argv[2]
example = re.search(r"```python\n(.*?)```", open(readme, encoding="utf-8").read(), re.S).group(1)
example = example.replace('"libscene.so.1"', repr(library))
printed = []
namespace = {"print": lambda *values: printed.append(" ".join(map(str, values)))}
exec(example, namespace)
if printed != ["302653"]:
    sys.exit(f"the example printed {printed}, not ['302653']")
scene, size = namespace["scene"], namespace["FrameBytes"]
try:
    scene.DrawFrame(bytes(size), 0, 0)
except ctypes.ArgumentError:
    pass
else:
    sys.exit("DrawFrame took an immutable bytes and wrote into it")
print("the README's ctypes example draws and refuses bytes")
