#!/usr/bin/python3
"""check_viewer_recording.py FOLDER: the GIF drive.exe recorded (R) in the
viewer test, decoded with Pillow, is exactly the frames it drew: 160 x 96,
frame i being the frame of a straight drive at road phase (N + i) mod 16 for
a recording named drive-recording-N.gif (phases.rgb, written by the harness
from scene.exe, holds those 16 frames), with delays 3, 4, 3, ... at 30 fps.
"""
import glob
import os
import re
import sys

from PIL import Image, ImageSequence

FRAME_BYTES = 160 * 96 * 3
folder = sys.argv[1]
recordings = glob.glob(os.path.join(folder, "drive-recording-*.gif"))
if len(recordings) != 1:
    sys.exit(f"expected one recording in {folder}, found {recordings}")
first = int(re.fullmatch(r"drive-recording-(\d+)(?:-\d+)?\.gif", os.path.basename(recordings[0])).group(1))
with open(os.path.join(folder, "phases.rgb"), "rb") as phases_file:
    phases = phases_file.read()
failures = []
with Image.open(recordings[0]) as gif:
    if gif.size != (160, 96):
        failures.append(f"size {gif.size}, not 160 x 96")
    delays = []
    # The iterator gives the one image, moved on to each frame in turn.
    for i, frame in enumerate(ImageSequence.Iterator(gif)):
        delays.append(frame.info.get("duration", 0) // 10)
        phase = (first + i) % 16
        if frame.convert("RGB").tobytes() != phases[phase * FRAME_BYTES:(phase + 1) * FRAME_BYTES]:
            failures.append(f"frame {i} is not frame {first + i} of the drive")
    expected = [4 if n % 3 == 1 else 3 for n in range(len(delays))]
    if delays != expected:
        failures.append(f"delays {delays[:9]}..., not {expected[:9]}...")
    if len(delays) < 5:
        failures.append(f"only {len(delays)} frames")
for failure in failures[:10]:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"ok: {recordings[0]}: {len(delays)} frames from frame {first}, exact, delays 3, 4, 3, ...")
