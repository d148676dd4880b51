#!/usr/bin/python3
"""Reads the Windows zip: it holds exactly the files a Windows user is given;
no image in it imports a DLL that is neither part of Windows nor in the zip
(the C++ runtime of the cross-compiler, libstdc++-6.dll and its companions,
is the usual slip); the programs carry a version resource, drive.exe an
icon; the text files have CRLF line endings.

    check_zip_contents.py ZIP"""
import os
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
    "LICENSE.txt",
    "bin/scene.exe",
    "bin/drive.exe",
    "include/scene/scene.h",
    "stand-in-runtime/xgameruntime.dll",
    "stand-in-runtime/README.txt",
    "libretro/scene_libretro.dll",
    "libretro/scene_libretro.info",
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


def version_strings(image):
    """The StringFileInfo of the version resource, as a dict of str."""
    strings = {}
    for info in getattr(image, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({key.decode(): value.decode() for key, value in table.entries.items()})
    return strings


version = os.path.basename(sys.argv[1]).split("-")[1]  # scene-VERSION-windows-x64.zip
for path in ("bin/scene.exe", "bin/drive.exe"):
    if path not in inside:
        continue
    data = archive.read(inside[path])
    image = pefile.PE(data=data)
    strings = version_strings(image)
    # The small build's scene.exe has no room for one within its 4 KiB.
    if path == "bin/scene.exe" and not strings and len(data) <= 4096:
        continue
    expect(strings.get("ProductName") == "scene" and strings.get("ProductVersion") == version
           and strings.get("FileVersion") == version and strings.get("FileDescription")
           and strings.get("OriginalFilename") == path.rsplit("/", 1)[-1],
           "%s has a version resource: %s" % (path, strings))
    if path == "bin/drive.exe":
        icons = [entry for entry in image.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]]
        expect(len(icons) == 1, "%s has an icon" % path)

for path, name in sorted(inside.items()):
    if path.lower().endswith((".txt", ".h", ".info")):
        text = archive.read(name)
        expect(text.count(b"\n") == text.count(b"\r\n") > 0, "%s has CRLF line endings" % path)

sys.exit(1 if failures else 0)
