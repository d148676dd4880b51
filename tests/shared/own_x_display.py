"""A virtual X display of a test's own. Xvfb picks a free display number and
names it once it is ready (-displayfd), so two tests never race for one."""
import os
import subprocess


def start_x_server(width, height):
    """(process, ":N"), or None when Xvfb did not start."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None
    return server, ":" + number
