/*
 * Loads XInput at run time and turns the state of up to four pads into one steering value. The
 * constructor keeps the first library that has XInputGetState, and Steering asks each pad through
 * it, skipping for a while those that did not answer.
 */
#include "viewer/game_pads.h"

#include <xinput.h>

#include "players/stick.h"

namespace viewer {
namespace {

constexpr int AbsentPadWait = 30;  // calls: a second at 30 frames a second

}  // namespace

int PadSteering(unsigned short buttons, short left_stick_x) {
    // Left and right held together give 0, so the stick then decides.
    const int pad = ((buttons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0) - ((buttons & XINPUT_GAMEPAD_DPAD_LEFT) != 0);
    if (pad != 0) return pad;
    return players::StickSteer(left_stick_x);
}

GamePads::GamePads() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        library_ = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library_ == nullptr) continue;
        get_state_ = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
        if (get_state_ != nullptr) return;
        FreeLibrary(library_);
        library_ = nullptr;
    }
}

GamePads::~GamePads() {
    if (library_ != nullptr) FreeLibrary(library_);
}

int GamePads::Steering() {
    if (get_state_ == nullptr) return 0;
    int steer = 0;
    for (DWORD user = 0; user < wait_.size(); ++user) {
        int& wait = wait_[user];
        if (wait > 0) {
            --wait;
            continue;
        }
        XINPUT_STATE state{};
        if (get_state_(user, &state) != ERROR_SUCCESS) {
            // The next 30 calls pass this pad over and the 31st asks again.
            wait = AbsentPadWait;
            continue;
        }
        steer += PadSteering(state.Gamepad.wButtons, state.Gamepad.sThumbLX);
    }
    // Pads at +1 and -1 cancel out, and a sum of +3 becomes +1.
    return steer > 0 ? 1 : steer < 0 ? -1 : 0;
}

}  // namespace viewer
