#!/usr/bin/python3
"""The Windows core, scene_libretro.dll, exports the retro_* entry points and
nothing else, and imports only DLLs every Windows has: the renderer is linked
in, and no MinGW runtime DLL need lie beside it.

    check_core_exports.py DLL"""
import sys

import pefile

WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll"}
REQUIRED = {"retro_api_version", "retro_run", "retro_load_game", "retro_serialize", "retro_unserialize"}

image = pefile.PE(sys.argv[1])
exports = image.DIRECTORY_ENTRY_EXPORT.symbols if hasattr(image, "DIRECTORY_ENTRY_EXPORT") else []
exported = {entry.name.decode() for entry in exports if entry.name}
imported = {entry.dll.decode().lower() for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])}
failures = []
others = sorted(name for name in exported if not name.startswith("retro_"))
if others:
    failures.append("exports besides retro_*: %s" % " ".join(others))
missing = sorted(REQUIRED - exported)
if missing:
    failures.append("does not export %s" % " ".join(missing))
foreign = sorted(imported - WINDOWS_DLLS)
if foreign:
    failures.append("imports DLLs Windows does not have: %s" % " ".join(foreign))
for failure in failures:
    print("FAIL: " + failure)
if not failures:
    print("ok: exports %d retro_* functions only; imports %s" % (len(exported), " ".join(sorted(imported))))
sys.exit(1 if failures else 0)
