// drive.exe started as a user starts it, and handled from outside as a user
// would: its window found, keys sent to it, its size changed, the picture it
// shows read back from the screen. The process is ended if a test leaves it
// running.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/library_frames.h"

namespace harness {

// The window's client area as shown on the screen, 0x00RRGGBB per pixel.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The frame inside a screenshot, when it is enlarged by the expected whole
// number, centred, with black bars around it; otherwise why not.
struct ShownFrame {
    std::optional<Frame> frame;
    int scale = 0;
    std::string problem;
};
ShownFrame FrameInScreenshot(const Screenshot& shot);

class ViewerProcess {
public:
    // Starts the drive.exe in folder, in a working folder of its own elsewhere.
    ViewerProcess(const std::string& folder, const std::string& working_folder);
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    // The viewer's main window, waited for; nullptr when none appeared.
    HWND Window(DWORD timeout_ms = 30000);
    // A message box of the process, waited for; nullptr when none appeared.
    HWND MessageBoxWindow(DWORD timeout_ms = 30000);
    // Posts a key press and release, as the keyboard would send them.
    void PressKey(WPARAM key);
    void Post(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    // Resizes the window so its client area is width x height.
    void SetClientSize(int width, int height);
    Screenshot Capture();
    std::string Title();
    // The exit status, or nullopt while it still runs after timeout_ms.
    std::optional<DWORD> WaitForExit(DWORD timeout_ms);

private:
    HWND FindTopWindow(const char* class_name, DWORD timeout_ms);

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The texts of a window's children, joined by " | " (a message box's message and button).
std::string ChildTexts(HWND window);

}  // namespace harness
