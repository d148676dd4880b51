#!/usr/bin/env python3
"""F11 in drive window on bare X (Xvfb, no window manager): the whole screen
shows the frame at whole-pixel scale between black bars; F11 again gives back
the window at its old place and size.

    check_full_screen.py DRIVE

Starts an X server of its own (Xvfb, on a display number it finds free
itself); exits 77 (skipped) when Xvfb, xdotool or import (imagemagick) is
missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
from own_x_display import start_x_server  # noqa: E402

SCREEN = (1280, 1024)
SCALE = 4  # the window: 640 x 384
FRAME = (160, 96)


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True, timeout=20).stdout


def geometry(window):
    values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def wait_for(what, test, seconds=10):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    fail(f"no {what} within {seconds} s")


def screenshot(folder):
    path = os.path.join(folder, "screen.png")
    subprocess.run(["import", "-window", "root", path], check=True, timeout=20)
    return Image.open(path).convert("RGB")


def placement():
    """The frame's whole-pixel scale on the screen, and its left and top bars."""
    scale = min(SCREEN[0] // FRAME[0], SCREEN[1] // FRAME[1])
    return scale, (SCREEN[0] - FRAME[0] * scale) // 2, (SCREEN[1] - FRAME[1] * scale) // 2


def screen_fault(shot, frames):
    """What is wrong with the screen for the frame at full screen; '' if nothing."""
    scale, left, top = placement()
    width, height = FRAME[0] * scale, FRAME[1] * scale
    pixels = shot.load()
    for x, y in ((0, 0), (SCREEN[0] - 1, SCREEN[1] - 1), (SCREEN[0] // 2, top - 1),
                 (SCREEN[0] // 2, top + height), (left - 1, SCREEN[1] // 2) if left else (0, top - 1)):
        if pixels[x, y] != (0, 0, 0):
            return f"bar at {x},{y} is {pixels[x, y]}, not black"
    middle = shot.crop((left, top, left + width, top + height))
    small = middle.resize(FRAME, Image.NEAREST)
    if middle.tobytes() != small.resize((width, height), Image.NEAREST).tobytes():
        return f"the middle {width} x {height} is not the frame in whole {scale} x {scale} pixels"
    if small.tobytes() not in frames:
        return "the middle is not a frame of the scene"
    return ""


def main():
    drive = sys.argv[1]
    missing = [tool for tool in ("Xvfb", "xdotool", "import") if shutil.which(tool) is None]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    started = start_x_server(*SCREEN)
    if started is None:
        fail("Xvfb did not start")
    server, os.environ["DISPLAY"] = started
    try:
        check(drive)
    finally:
        server.terminate()
        server.wait()


def check(drive):
    # The frames the window can show: the car never moves, the road's bands repeat every 16.
    raw = subprocess.run([drive, "raw", "--frames", "16"], check=True, capture_output=True).stdout
    size = 3 * FRAME[0] * FRAME[1]
    frames = {raw[i:i + size] for i in range(0, len(raw), size)}

    with tempfile.TemporaryDirectory() as folder:
        player = subprocess.Popen([drive, "window", "--scale", str(SCALE)], cwd=folder)
        try:
            window = wait_for("window", lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^drive$"],
                capture_output=True, text=True).stdout.split()[:1])[0]
            before = geometry(window)
            if before[2:] != (FRAME[0] * SCALE, FRAME[1] * SCALE):
                fail(f"window is {before[2]} x {before[3]} before F11")
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "F11")
            wait_for("full screen", lambda: geometry(window)[2:] == SCREEN)
            # The frame at the new size comes a few frames later, later still on a loaded machine.
            until = time.monotonic() + 15
            while True:
                shot = screenshot(folder)
                fault = screen_fault(shot, frames)
                if not fault or time.monotonic() > until:
                    break
                time.sleep(0.2)
            if fault:
                shot.save("full_screen_failure.png")
                fail(fault + " (screen saved as full_screen_failure.png)")
            scale, left, top = placement()
            print(f"ok: F11 fills {SCREEN[0]} x {SCREEN[1]} with the frame at {scale} x, bars {left} and {top} px")

            xdotool("key", "F11")
            wait_for("window size back", lambda: geometry(window) == before)
            print(f"ok: F11 again: back to {before[2]} x {before[3]} at {before[0]},{before[1]}")
            xdotool("key", "Escape")
            if player.wait(timeout=10) != 0:
                fail(f"drive window ended with status {player.returncode}")
        finally:
            if player.poll() is None:
                player.kill()
                player.wait()


if __name__ == "__main__":
    main()
