#!/usr/bin/python3
"""Reads the Windows zip: it holds exactly the files a Windows user is given,
and no image in it imports a DLL that is neither part of Windows nor in the
zip (the C++ runtime of the cross-compiler, libstdc++-6.dll and its
companions, is the usual slip).

    check_zip_contents.py ZIP"""
import io
import sys
import zipfile

import pefile

# The Windows DLLs the images may import; each ships with every Windows.
WINDOWS_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "ole32.dll", "oleaut32.dll", "winmm.dll", "msvcrt.dll",
    "advapi32.dll", "shell32.dll", "windowscodecs.dll", "ntdll.dll",
}
EXPECTED = {
    "README.txt",
    "bin/scene.exe",
    "bin/drive.exe",
    "include/scene/scene.h",
    "stand-in-runtime/xgameruntime.dll",
    "stand-in-runtime/README.txt",
}

archive = zipfile.ZipFile(sys.argv[1])
names = [name for name in archive.namelist() if not name.endswith("/")]
top = {name.split("/", 1)[0] for name in names}
failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


expect(len(top) == 1, "one top folder (found %s)" % sorted(top))
inside = {name.split("/", 1)[1]: name for name in names}
expect(set(inside) == EXPECTED, "holds %s (found %s)" % (sorted(EXPECTED), sorted(inside)))

in_zip = {path.rsplit("/", 1)[-1].lower() for path in inside}
for path, name in sorted(inside.items()):
    if not path.lower().endswith((".exe", ".dll")):
        continue
    image = pefile.PE(data=archive.read(name))
    imported = [entry.dll.decode().lower() for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])]
    imported += [entry.dll.decode().lower() for entry in getattr(image, "DIRECTORY_ENTRY_DELAY_IMPORT", [])]
    foreign = [dll for dll in imported if dll not in WINDOWS_DLLS and dll not in in_zip]
    expect(not foreign, "%s (%d bytes) imports only Windows and the zip: %s%s"
           % (path, len(image.__data__), ", ".join(imported) or "nothing",
              "; NOT: " + ", ".join(foreign) if foreign else ""))

sys.exit(1 if failures else 0)
