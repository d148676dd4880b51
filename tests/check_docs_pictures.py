#!/usr/bin/python3
"""The pictures in docs/ that drive makes are what it makes now: each is made
afresh by scripts/docs_pictures.sh and compared, frame by frame with its
delays, as a viewer decodes it.
  check_docs_pictures.py DRIVE SOURCE_DIR"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageSequence

drive, source_dir = sys.argv[1], sys.argv[2]


def decoded(path):
    with Image.open(path) as picture:
        frames = [(frame.convert("RGB").tobytes(), frame.info.get("duration")) for frame in ImageSequence.Iterator(picture)]
        return picture.size, picture.info.get("loop"), frames


def difference(kept, made):
    (kept_size, kept_loop, kept_frames), (made_size, made_loop, made_frames) = kept, made
    if kept_size != made_size:
        return f"{kept_size[0]} x {kept_size[1]} pixels, drive makes {made_size[0]} x {made_size[1]}"
    if len(kept_frames) != len(made_frames):
        return f"{len(kept_frames)} frames, drive makes {len(made_frames)}"
    if kept_loop != made_loop:
        return f"loop {kept_loop}, drive writes {made_loop}"
    for number, ((kept_pixels, kept_delay), (made_pixels, made_delay)) in enumerate(zip(kept_frames, made_frames)):
        if kept_pixels != made_pixels:
            return f"frame {number} differs from what drive draws"
        if kept_delay != made_delay:
            return f"frame {number} lasts {kept_delay} ms, drive writes {made_delay} ms"
    return None


with tempfile.TemporaryDirectory() as scratch:
    subprocess.run([os.path.join(source_dir, "scripts", "docs_pictures.sh"), drive, scratch], check=True)
    stale = []
    for name in sorted(os.listdir(scratch)):
        kept = os.path.join(source_dir, "docs", name)
        problem = difference(decoded(kept), decoded(os.path.join(scratch, name))) if os.path.exists(kept) else "missing"
        if problem:
            stale.append(f"docs/{name}: {problem}")
if stale:
    sys.exit("stale pictures (scripts/update-golden-pictures.sh remakes them):\n  " + "\n  ".join(stale))
print("the pictures in docs/ are what drive makes now")
