// scene.exe loaded as a module, as any host loads it: by name, through the
// normal DLL search (the viewer's own folder comes first), with DrawFrame
// found by name.
#pragma once

#include <cstdint>
#include <string>

namespace viewer {

using DrawFrameFn = void (*)(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer);

// Loads scene.exe for the life of the process. Returns nullptr and says why,
// in one sentence a user can act on, when it is missing or not the module.
DrawFrameFn LoadScene(std::wstring& failure);

// The folder this program was started from, without a trailing separator.
std::wstring ProgramFolder();

// The system's own description of an error code, without the trailing newline.
std::wstring SystemMessage(unsigned long error);

}  // namespace viewer
