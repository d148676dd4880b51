// This program's own folder, where it looks for the modules installed with
// it: drive's renderer, scene's stand-in runtime.
#pragma once

#include <climits>

namespace scene_loader {

// The folder as an absolute path: from the kernel's record of the program
// (/proc/self/exe), else from the path it was started by when that is
// absolute. False when neither is known (no /proc, and a relative start):
// never a relative path, which would depend on the working folder, where
// anyone may have put a library of the name looked for. Plain C calls only,
// for a program that needs nothing but the C library.
bool FindProgramFolder(char (&folder)[PATH_MAX]);

}  // namespace scene_loader
