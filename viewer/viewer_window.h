// The viewer's window: shows the latest frame scaled by whole pixels with
// black bars, turns keys and game pads into steering, and does what the
// players' key table (players/keys.h) gives drive.exe: fills the screen on
// F11, saves the frame on F12, records on R, pauses on Space or P, shows the
// keys on H or F1, and ends the message loop (status 0) on Esc or when
// closed.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "scene/scene.h"
#include "viewer/game_pads.h"
#include "viewer/gif_recording.h"
#include "viewer/scene_module.h"

namespace viewer {

class ViewerWindow {
public:
    // Frames are drawn `fps` a second (a recording's timing).
    ViewerWindow(DrawFrameFn draw, std::wstring save_folder, int fps);
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // Opens the window at four times the frame's size; false and the reason when it cannot.
    bool Open(HINSTANCE instance, int show, std::wstring& failure);
    // Draws the next frame, steered by the keys since the last one, and shows
    // it; nothing while paused.
    void ShowNextFrame();
    // Paused: the frame counter holds, and the caller's clock with it.
    bool Paused() const { return paused_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    void Paint();
    void SaveFrame();
    void ToggleRecording();
    void ShowKeys();
    void Tell(const std::wstring& what);  // in the title
    void ToggleFullScreen();
    std::int32_t Steering();

    DrawFrameFn draw_;
    std::wstring save_folder_;
    HWND window_ = nullptr;
    std::array<std::uint8_t, FrameBytes> frame_{};
    std::array<std::uint32_t, FrameWidth * FrameHeight> shown_{};  // frame_ as the DIB's 0x00RRGGBB words
    std::uint32_t counter_ = 0;
    int pressed_ = 0;  // right presses minus left presses since the last frame
    bool has_frame_ = false;
    GamePads pads_;
    bool full_screen_ = false;
    bool paused_ = false;
    int fps_;
    GifRecording recording_;
    WINDOWPLACEMENT placement_{};  // the window's place before full screen
};

}  // namespace viewer
