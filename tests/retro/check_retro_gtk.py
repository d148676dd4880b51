#!/usr/bin/python3
"""retro-gtk, as GNOME Games uses it, plays the core: booted without
content, each frame it emits (video-output) is DrawFrame's; after
save_state, some frames and load_state, the same frames come again; a state
with the car at an odd column (which no steering from the start reaches)
loads, and the frames go on from it.

Given a .libretro descriptor, the core is the one it names, found as
retro-gtk finds it (Retro.CoreDescriptor). No process outlives the check:
retro-gtk runs the core in a retro-runner child, which must be gone once the
core is released.

    check_retro_gtk.py CORE|DESCRIPTOR LIBSCENE"""
import gc
import os
import sys
import tempfile

import gi

gi.require_version("Retro", "1")
from gi.repository import Retro  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frames  # noqa: E402

path, library = sys.argv[1:3]
failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def children():
    """This process's child processes, by pid."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == os.getpid() and fields[0] != "Z":
            found.append(pid)
    return found


if path.endswith(".libretro"):
    descriptor = Retro.CoreDescriptor.new(path)
    expect(descriptor.get_is_game(), "the descriptor names a game, which needs no content")
    module = descriptor.get_module_file()
    expect(module is not None and module.query_exists(None), "the descriptor names a core beside it (%s)"
           % (module.get_path() if module else None))
    if failures:
        sys.exit(1)
    path = module.get_path()

scene = frames.Scene(library)
shown = []


def on_video(core, pixdata):
    picture = pixdata.to_pixbuf()
    channels, stride = picture.get_n_channels(), picture.get_rowstride()
    pixels = picture.get_pixels()
    rgb = b"".join(pixels[row * stride + channels * column:row * stride + channels * column + 3]
                   for row in range(picture.get_height()) for column in range(picture.get_width()))
    shown.append((rgb, picture.get_width(), picture.get_height()))


core = Retro.Core.new(path)
core.connect("video-output", on_video)
core.boot()
expect(core.get_support_no_game(), "the core boots without content")
expect(core.get_frames_per_second() == 30, "at 30 frames a second (%s)" % core.get_frames_per_second())

played = 30
for _ in range(played):
    core.iteration()
wrong = [frame for frame in range(played)
         if frame >= len(shown) or frames.differences(*shown[frame], scene.draw(frame)) != 0]
expect(len(shown) == played and not wrong,
       "each of %d iterations emits DrawFrame's frame (%d emitted; differing: %s)" % (played, len(shown), wrong))

with tempfile.TemporaryDirectory(prefix="scene-retro-gtk-") as scratch:
    state = os.path.join(scratch, "state")
    core.save_state(state)
    for _ in range(10):
        core.iteration()
    core.load_state(state)
    for _ in range(10):
        core.iteration()
    after_save, after_load = shown[played:played + 10], shown[played + 10:]
    expect(len(after_load) == 10 and after_save == after_load,
           "after save_state, 10 frames and load_state, the same 10 frames come again")

    # A state with the car where steering from the start never puts it.
    with open(state, "wb") as out:
        out.write(frames.state(100, 41))
    core.load_state(state)
    del shown[:]
    for _ in range(3):
        core.iteration()
    scene.steer_to(41)
    wrong = [frame for frame in range(3)
             if frame >= len(shown) or frames.differences(*shown[frame], scene.draw(100 + frame)) != 0]
    expect(len(shown) == 3 and not wrong, "a state with the car at column 41 and the counter at 100 loads, "
           "and the frames go on from there (differing: %s)" % wrong)

del core
gc.collect()
expect(not children(), "no retro-runner is left once the core is released (%s)" % children())
sys.exit(1 if failures else 0)
