// Steering from game pads through XInput: the d-pad, else the left stick
// pushed past a quarter of its travel, of any of the four pads together.
// xinput1_4.dll (Windows 8 and later), else xinput9_1_0.dll (any Windows
// since Vista), is loaded at start from the viewer's own folder or System32,
// never from the working folder; without either the keyboard alone steers.
#pragma once

#include <windows.h>

#include <array>

namespace viewer {

// What a pad's state means for the car: -1 left, 0 straight on, +1 right.
int PadSteering(unsigned short buttons, short left_stick_x);

class GamePads {
   public:
    GamePads();
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // The pads' steering now, added up and clamped to -1..+1. A pad plugged
    // in is found within a second (absent pads are asked only once a second:
    // asking is slow on some systems).
    int Steering();

   private:
    using GetStateFn = DWORD(WINAPI*)(DWORD user, void* state);
    HMODULE library_ = nullptr;
    GetStateFn get_state_ = nullptr;
    std::array<int, 4> wait_{};  // calls to skip before asking an absent pad again
};

}  // namespace viewer
