// A game pad the viewer tests control: a stand-in xinput1_4.dll
// (stub_pad.cpp), planted beside drive.exe, reports pad 0 as this shared
// state says; the other three pads are absent.
#pragma once

#include <windows.h>

namespace harness {

struct StubPadState {
    LONG connected;
    WORD buttons;  // XINPUT_GAMEPAD_* bits
    SHORT left_stick_x;
    LONG calls;  // how often the viewer asked for pad 0
};

inline constexpr char StubPadMapping[] = "SceneViewerTestStubPad";

// The state, created by the test for the lifetime of this object.
class StubPad {
   public:
    StubPad() {
        mapping_ =
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(StubPadState), StubPadMapping);
        if (mapping_ != nullptr) state_ = static_cast<StubPadState*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    }
    ~StubPad() {
        if (state_ != nullptr) UnmapViewOfFile(state_);
        if (mapping_ != nullptr) CloseHandle(mapping_);
    }
    StubPad(const StubPad&) = delete;
    StubPad& operator=(const StubPad&) = delete;

    bool Ready() const { return state_ != nullptr; }
    LONG Calls() const { return state_->calls; }
    void Set(bool connected, WORD buttons, SHORT left_stick_x) {
        state_->buttons = buttons;
        state_->left_stick_x = left_stick_x;
        InterlockedExchange(&state_->connected, connected ? 1 : 0);
    }

   private:
    HANDLE mapping_ = nullptr;
    StubPadState* state_ = nullptr;
};

}  // namespace harness
