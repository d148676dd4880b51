#!/usr/bin/python3
"""Debian's RetroArch plays the core headless on a virtual X display, with a
configuration of this test's own in a scratch HOME: no menu, no sound, no
notifications or widgets, no core info cache, integer scale, no smoothing.

  - started without content for N frames, its screenshot is DrawFrame's
    frame N - 1, every k x k block of it;
  - started with a save state to load (the car at an odd column no steering
    from the start reaches, the counter at 100), the frames go on from there.

No process outlives the check: the X server is this script's child, and
each RetroArch has a process group of its own, which is killed at the end
and must then hold no running process.

    check_retroarch.py CORE LIBSCENE"""
import os
import signal
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
import frames  # noqa: E402
from own_x_display import start_x_server  # noqa: E402

CONFIG = """menu_driver = "null"
video_driver = "gl"
audio_enable = "false"
audio_driver = "null"
midi_driver = "null"
video_font_enable = "false"
menu_enable_widgets = "false"
notification_show_autoconfig = "false"
core_info_cache_enable = "false"
history_list_enable = "false"
video_scale_integer = "true"
video_smooth = "false"
video_scale = "3.000000"
video_fullscreen = "false"
video_vsync = "false"
video_gpu_screenshot = "true"
pause_nonactive = "false"
suspend_screensaver_enable = "false"
config_save_on_exit = "false"
savestate_file_compression = "false"
savestate_auto_save = "false"
"""

core, library = sys.argv[1:3]
scene = frames.Scene(library)
failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def running_in_group(group):
    """Processes of the group that still run (zombies are dead already)."""
    listed = subprocess.run(["ps", "-o", "pid=,stat=", "-g", str(group)], capture_output=True, text=True).stdout
    return [line.split()[0] for line in listed.splitlines() if not line.split()[1].startswith("Z")]


def play(scratch, display, name, count, extra_config=""):
    """Runs RetroArch for `count` frames; its screenshot as (rgb, width, height)."""
    folder = os.path.join(scratch, name)
    home = os.path.join(folder, "home")
    os.makedirs(os.path.join(home, ".config"))
    config = os.path.join(folder, "retroarch.cfg")
    with open(config, "w") as out:
        out.write(CONFIG + 'savestate_directory = "%s"\nsavefile_directory = "%s"\n%s'
                  % (os.path.join(folder, "states"), os.path.join(folder, "saves"), extra_config))
    shot = os.path.join(folder, "screenshot.png")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    command = ["retroarch", "-c", config, "-v", "-L", core,
               "--max-frames=%d" % count, "--max-frames-ss", "--max-frames-ss-path=" + shot]
    with open(os.path.join(folder, "log.txt"), "w") as log:
        process = subprocess.Popen(command, cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            status = "killed after 60 s"
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
    left = running_in_group(process.pid)
    expect(not left, "%s: no process of RetroArch's is left (found %s)" % (name, left))
    expect(status == 0 and os.path.exists(shot), "%s: RetroArch ran %d frames and took its screenshot (status %s)"
           % (name, count, status))
    if status != 0 or not os.path.exists(shot):
        with open(os.path.join(folder, "log.txt")) as log:
            sys.stdout.write(log.read()[-3000:])
        return None
    picture = Image.open(shot).convert("RGB")
    return picture.tobytes(), picture.width, picture.height


started = start_x_server(640, 480)
if started is None:
    sys.exit("FAIL: Xvfb did not start")
server, display = started
try:
    scratch_folder = tempfile.TemporaryDirectory(prefix="scene-retroarch-")
    scratch = scratch_folder.name
    count = 21
    shot = play(scratch, display, "no-content", count)
    if shot:
        # Unsteered, the car stays at 80: frame N - 1 is drawn alone.
        wrong = frames.differences(*shot, scene.draw(count - 1))
        expect(wrong == 0, "the screenshot (%d x %d) is frame %d at x%d, every block exact (%d pixels differ)"
               % (shot[1], shot[2], count - 1, shot[1] // frames.WIDTH, wrong))

    # RetroArch loads the state after its first frame or before: any of the
    # counters it may then show is accepted, each only with the car at 41.
    states = os.path.join(scratch, "restored", "states")
    os.makedirs(states)
    with open(os.path.join(states, "scene.state.auto"), "wb") as out:
        out.write(frames.state(100, 41))
    shot = play(scratch, display, "restored", 5, 'savestate_auto_load = "true"\n')
    if shot:
        scene.steer_to(41)
        shown = [frame for frame in range(100, 106) if frames.differences(*shot, scene.draw(frame)) == 0]
        expect(len(shown) == 1, "after loading a state (frame 100, column 41) the screenshot is one of the "
               "frames that follow it (matches %s)" % shown)

    scratch_folder.cleanup()
finally:
    server.terminate()
    server.wait()

sys.exit(1 if failures else 0)
