#!/usr/bin/python3
"""check_gif_timing.py DRIVE: GIFs from `drive gif` last their true time.

GIF delays are whole hundredths of a second, so one delay for every frame
cannot be right at 24 or 30 fps; the total as a decoder (Pillow) sees it must
still be frames / fps to within one hundredth, at every length, and exact for
whole seconds.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

drive = sys.argv[1]
failures = []
with tempfile.TemporaryDirectory() as scratch:
    path = os.path.join(scratch, "timing.gif")
    for fps in (24, 25, 30, 50):
        for frames in (*range(1, 8), 2 * fps):
            subprocess.run([drive, "gif", path, "--frames", str(frames), "--fps", str(fps)], check=True)
            with Image.open(path) as gif:
                delays_ms = []
                for index in range(gif.n_frames):
                    gif.seek(index)
                    delays_ms.append(gif.info["duration"])
            true_ms = 1000 * frames / fps
            total_ms = sum(delays_ms)
            allowed_ms = 0 if frames % fps == 0 else 10
            if len(delays_ms) != frames or abs(total_ms - true_ms) > allowed_ms:
                failures.append(f"{frames} frames at {fps} fps: {len(delays_ms)} frames lasting {total_ms} ms "
                                f"({delays_ms[:8]}...), should be {true_ms:.1f} ms")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
