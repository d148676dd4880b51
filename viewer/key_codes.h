// The Windows virtual-key code of a key named as in the players' table
// (players/keys.h): letters and digits are their own codes.
#pragma once

#include <windows.h>

#include <string_view>

#include "players/keys.h"

namespace viewer {

constexpr int VirtualKey(std::string_view name) {
    if (const char letter = players::Letter(name)) return letter;
    if (const int number = players::FunctionKey(name); number >= 1 && number <= 24) return VK_F1 + number - 1;
    if (name == "Left") return VK_LEFT;
    if (name == "Right") return VK_RIGHT;
    if (name == "Space") return VK_SPACE;
    if (name == "Escape") return VK_ESCAPE;
    return 0;  // none of drive.exe's
}

}  // namespace viewer
