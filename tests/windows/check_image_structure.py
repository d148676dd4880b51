#!/usr/bin/python3
"""Reads the Windows image back from its file and checks its structure:
machine, subsystem, the single export and its ordinal, the single import,
relocations, no C runtime, that the start address is the import's jump, and,
when a limit is given, the file's size.
    check_image_structure.py IMAGE [MAX_BYTES]"""
import struct
import sys

import pefile

image_path = sys.argv[1]
pe = pefile.PE(image_path)
failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


expect(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"], "machine is x86-64")
expect(pe.OPTIONAL_HEADER.Magic == 0x20B, "PE32+ (64-bit)")
expect(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"], "console subsystem")
expect(not pe.FILE_HEADER.Characteristics & 0x2000, "an executable, not a DLL")
dll_characteristics = pe.OPTIONAL_HEADER.DllCharacteristics
expect(dll_characteristics & 0x0040, "dynamic base")
expect(not pe.FILE_HEADER.Characteristics & 0x0001, "relocations not stripped")
relocations = getattr(pe, "DIRECTORY_ENTRY_BASERELOC", [])
expect(len(relocations) > 0, "has base relocations")

exports = pe.DIRECTORY_ENTRY_EXPORT
symbols = [(s.name.decode() if s.name else None, s.ordinal) for s in exports.symbols]
expect(exports.struct.Base == 1, "ordinal base 1")
expect(symbols == [("DrawFrame", 1)], "exports exactly DrawFrame, ordinal 1 (found %s)" % symbols)

imports = [(entry.dll.decode().lower(), [i.name.decode() for i in entry.imports]) for entry in pe.DIRECTORY_ENTRY_IMPORT]
expect(imports == [("xgameruntime.dll", ["XSystemGetDeviceType"])],
       "imports only XSystemGetDeviceType from xgameruntime.dll (found %s)" % imports)

# The start address must be "jmp qword ptr [rip + disp32]" (FF 25) through the
# import address table slot of XSystemGetDeviceType.
entry_rva = pe.OPTIONAL_HEADER.AddressOfEntryPoint
code = pe.get_data(entry_rva, 6)
iat_slot = pe.DIRECTORY_ENTRY_IMPORT[0].imports[0].address - pe.OPTIONAL_HEADER.ImageBase
is_jump = code[:2] == b"\xff\x25"
target = entry_rva + 6 + struct.unpack("<i", code[2:6])[0] if is_jump else None
expect(is_jump and target == iat_slot,
       "entry point jumps through the import slot of XSystemGetDeviceType (entry %#x, bytes %s, slot %#x)"
       % (entry_rva, code.hex(), iat_slot))

size = len(pe.__data__)
if len(sys.argv) > 2:
    expect(size <= int(sys.argv[2]), "at most %s bytes (is %d)" % (sys.argv[2], size))
print("size: %d bytes, sections %s" % (size, [s.Name.rstrip(b"\0").decode() for s in pe.sections]))
sys.exit(1 if failures else 0)
