// The game runtime, opened when the program starts rather than linked, so
// that the system's own runtime comes first and the stand-in shipped with
// this program only stands in where there is none.
#pragma once

#include <cstddef>
#include <cstdint>

using DeviceTypeQuery = std::uint32_t (*)();

// XSystemGetDeviceType of the runtime found by its soname through the
// loader's usual search (this program has no run path to come first), else
// of the stand-in beside this program (the build tree) or in its folder
// under the installed library folder. Null when none opens; `why` then holds
// one line naming the runtime. (No std::string: the program needs nothing
// but the C library.)
DeviceTypeQuery OpenRuntime(char* why, std::size_t why_size);
