#!/usr/bin/env python3
"""Runs every code block of the README, of docs/ and of the manual pages as a
reader would paste it, against this build installed into a scratch folder.

    check_snippets.py SOURCE_DIR BUILD_DIR [FILE...]   (default: all of them)

Each file's blocks run in order in a scratch folder of their own, as a reader
works through a page: a C or C++ block with a main is saved as host.c or
host.cpp, built against the library and run (a later shell block may build it
again); one without is compiled as declarations after <scene/scene.h>. A
shell block runs in bash with -e and pipefail, with drive and scene on the
PATH; a line that starts a player runs on its own, `drive play` in a
pseudo-terminal ended by q, `drive window` under Xvfb ended by Esc. A CMake
block is the end of a host project's CMakeLists.txt, built and run, with this
tree in place of the repository address. Python runs as it stands.

A block whose first line is a comment starting "not run by the tests" or
"the test command itself" is skipped and listed; `text` blocks are not code.
"""
import glob
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

source, build = (os.path.abspath(path) for path in sys.argv[1:3])
files = sys.argv[3:] or (["README.md"] + sorted(glob.glob("docs/*.md", root_dir=source))
                         + sorted(glob.glob("packaging/man/*.[1-9]", root_dir=source)))
REPOSITORY_ADDRESS = "https://example.org/scene.git"
MARK = re.compile(r"^\s*(?:#|//|/\*)\s*((?:not run by the tests|the test command itself).*?)\s*(?:\*/)?$")
TIMEOUT = 900


def markdown_blocks(text):
    """(line, language, code) of each fenced block, indented ones included."""
    for match in re.finditer(r"^( *)```(\w*)\n(.*?)^\1```$", text, re.S | re.M):
        indent = len(match.group(1))
        code = "".join(line[indent:] for line in match.group(3).splitlines(True))
        yield text.count("\n", 0, match.start()) + 1, match.group(2) or "text", code


def unroff(line):
    return (line.replace("\\-", "-").replace("\\e", "\\").replace("\\(aq", "'").replace("\\&", ""))


def manual_blocks(text):
    """(line, language, code) of each .EX/.EE example of a manual page."""
    lines = text.splitlines()
    start = None
    for number, line in enumerate(lines, 1):
        if line.startswith(".EX"):
            start, code = number, []
        elif line.startswith(".EE") and start is not None:
            body = "".join(code)
            yield start, "c" if "#include" in body else "sh", body
            start = None
        elif start is not None and not line.startswith("."):
            code.append(unroff(line) + "\n")


def run(command, cwd, env, stdin=subprocess.DEVNULL):
    result = subprocess.run(command, cwd=cwd, env=env, stdin=stdin, capture_output=True, text=True,
                            timeout=TIMEOUT)
    if result.returncode != 0:
        raise RuntimeError(f"`{' '.join(command)[:200]}` ended with status {result.returncode}:\n"
                           f"{result.stdout[-2000:]}{result.stderr[-3000:]}")
    return result.stdout


def play_in_terminal(line, cwd, env):
    """Runs a `drive play` line in a pseudo-terminal, presses q once the
    picture is there, and checks that it ends with status 0."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve("/bin/bash", ["bash", "-c", line], dict(env, TERM="xterm-256color", COLUMNS="80", LINES="24"))
    shown = b""
    deadline = time.monotonic() + 120
    pressed = False
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 1)
        if ready:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        if not pressed and shown.count(b"\xe2\x96\x80") + shown.count(b"\xe2\x96\x84") > 500:
            os.write(terminal, b"q")  # a frame of half blocks is on the screen
            pressed = True
    os.close(terminal)
    _, status = os.waitpid(pid, 0)
    if not pressed or os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"`{line}` in a terminal: status {os.waitstatus_to_exitcode(status)}, "
                           f"{'q pressed' if pressed else 'no picture came'}; it wrote {shown[-300:]!r}")


def play_in_window(line, cwd, env):
    """Runs a `drive window` line on a virtual display and ends it with Esc."""
    script = """
      bash -c "$0" &
      player=$!
      until window=$(xdotool search --onlyvisible --name '^drive$' | head -n 1); [ -n "$window" ]; do
        kill -0 "$player" 2>/dev/null || exit 101
        sleep 0.05
      done
      xdotool windowfocus --sync "$window" key Escape || exit 102
      wait "$player"
    """
    window_env = {key: value for key, value in env.items() if key not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
    run(["xvfb-run", "-a", "-s", "-screen 0 800x600x24", "bash", "-c", script, line], cwd, window_env)


def run_shell(code, cwd, env):
    if not re.search(r"^\s*drive (play|window)\b", code, re.M):
        run(["bash", "-e", "-o", "pipefail", "-c", code], cwd, env)
        return
    for line in code.splitlines():
        command = line.split("#")[0].strip()
        if command.startswith("drive play"):
            play_in_terminal(command, cwd, env)
        elif command.startswith("drive window"):
            play_in_window(command, cwd, env)
        elif command:
            run(["bash", "-e", "-o", "pipefail", "-c", command], cwd, env)


def run_compiled(language, code, cwd, env):
    compiler, suffix, flags = ("cc", "c", []) if language == "c" else ("c++", "cpp", ["-std=c++20"])
    library = run(["pkg-config", "--cflags", "--libs", "scene"], cwd, env).split()
    if re.search(r"\bmain\s*\(", code):
        with open(os.path.join(cwd, "host." + suffix), "w") as out:
            out.write(code)
        run([compiler, *flags, "-Wall", "-Werror", "host." + suffix, *library, "-o", "host"], cwd, env)
        run(["./host"], cwd, env)
    else:
        with open(os.path.join(cwd, "declarations." + suffix), "w") as out:
            out.write("#include <scene/scene.h>\n" + code)
        run([compiler, *flags, "-Wall", "-Werror", "-c", "declarations." + suffix, "-o", "/dev/null"], cwd, env)


def run_cmake(number, code, cwd, env):
    project = os.path.join(cwd, f"cmake-{number}")
    os.makedirs(project)
    host = os.path.join(cwd, "host.c")
    if not os.path.exists(host):
        raise RuntimeError("a CMake block with no C host before it in the same file")
    shutil.copy(host, project)
    with open(os.path.join(project, "CMakeLists.txt"), "w") as out:
        out.write("cmake_minimum_required(VERSION 3.25)\nproject(my_host LANGUAGES C)\n"
                  "add_executable(my_host host.c)\n" + code)
    run(["cmake", "-G", "Ninja", "-S", project, "-B", project + "/build",
         "-DFETCHCONTENT_SOURCE_DIR_SCENE=" + source], cwd, env)
    run(["cmake", "--build", project + "/build"], cwd, env)
    run([project + "/build/my_host"], cwd, env)


def main():
    scratch = tempfile.mkdtemp(prefix="snippets.")
    failures, skipped, ran = [], [], 0
    try:
        # The build, installed as a package would install it (the README's
        # cmake --install, into a scratch prefix instead of the system).
        prefix = os.path.join(scratch, "prefix")
        run(["cmake", "--install", build, "--prefix", prefix], scratch, os.environ.copy())
        libdir = next(os.path.dirname(path) for path in glob.glob(prefix + "/lib*/**/libscene.so.1", recursive=True))
        env = dict(os.environ,
                   PATH=os.path.join(build, "bin") + ":" + os.environ["PATH"],
                   CPATH=os.path.join(prefix, "include"), LIBRARY_PATH=libdir, LD_LIBRARY_PATH=libdir,
                   PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"), CMAKE_PREFIX_PATH=prefix,
                   CMAKE_GENERATOR="Ninja")
        for name in files:
            text = open(os.path.join(source, name), encoding="utf-8").read()
            blocks = manual_blocks(text) if re.search(r"\.\d$", name) else markdown_blocks(text)
            folder = os.path.join(scratch, name.replace("/", "_"))
            # The reader's folder: a clone's build, presets and header, and a library
            # of their own to give drive --module.
            os.makedirs(os.path.join(folder, "build"))
            os.symlink(build, os.path.join(folder, "build", "native"))
            os.symlink(os.path.join(source, "CMakePresets.json"), os.path.join(folder, "CMakePresets.json"))
            os.symlink(os.path.join(source, "scene"), os.path.join(folder, "scene"))
            shutil.copy(os.path.join(libdir, "libscene.so.1"), os.path.join(folder, "libscene.so"))
            for line, language, code in blocks:
                where = f"{name}:{line} ({language})"
                first = next((text_line for text_line in code.splitlines() if text_line.strip()), "")
                mark = MARK.match(first)
                if language == "text" or mark:
                    skipped.append(f"{where}: {mark.group(1) if mark else 'text, not code'}")
                    continue
                code = code.replace(REPOSITORY_ADDRESS, source)
                code = re.sub(r"(?<![\w/.$])scripts/", source + "/scripts/", code)
                started = time.monotonic()
                try:
                    if language in ("sh", "bash", "shell"):
                        run_shell(code, folder, env)
                    elif language in ("c", "cpp"):
                        run_compiled(language, code, folder, env)
                    elif language == "python":
                        run(["python3", "-c", code], folder, env)
                    elif language == "cmake":
                        run_cmake(line, code, folder, env)
                    else:
                        raise RuntimeError(f"no way to run a {language} block: mark it")
                    ran += 1
                    print(f"ran {where} in {time.monotonic() - started:.1f} s")
                except (RuntimeError, subprocess.TimeoutExpired) as error:
                    failures.append(f"{where}: {error}")
    finally:
        if not os.environ.get("KEEP"):
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"skipped {len(skipped)} marked blocks:")
    for entry in skipped:
        print("  " + entry)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        sys.exit(1)
    print(f"ok: {ran} blocks ran as written")


main()
