/*
 * Starts drive.exe and works it from outside, as a user would: it finds the program's windows,
 * posts input to them and copies their pixels off the screen. Window() looks up the main window
 * and remembers it, and the input, sizing and capture methods go through it. A Screenshot from
 * Capture() goes to FrameInScreenshot, which undoes the scaling to recover the frame. The
 * destructor ends a viewer that is still running.
 */
#include "tests/windows/viewer_process.h"

#include <algorithm>

namespace harness {

ViewerProcess::ViewerProcess(const std::string& folder, const std::string& working_folder) {
    const std::string program = folder + "\\drive.exe";
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, working_folder.c_str(),
                        &startup, &process_)) {
        process_ = {};
    }
}

ViewerProcess::~ViewerProcess() {
    if (!Started()) return;
    // A zero timeout only asks whether the process is still running. Termination is asynchronous,
    // so the second wait gives it up to ten seconds to finish; until then Windows keeps drive.exe
    // locked against deletion.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND ViewerProcess::FindTopWindow(const char* class_name, DWORD timeout_ms) {
    struct Search {
        DWORD process_id;
        const char* class_name;
        HWND found;
    } search{process_.dwProcessId, class_name, nullptr};
    const DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. A timeout of 0 returns null without searching.
    while (Started() && GetTickCount() - start < timeout_ms) {
        EnumWindows(
            [](HWND window, LPARAM context) -> BOOL {
                auto* s = reinterpret_cast<Search*>(context);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                char name[64] = {};
                GetClassNameA(window, name, sizeof name);
                // Returning TRUE moves on to the next window, FALSE ends the enumeration. Hidden
                // windows are passed over, so a window counts only once it is shown.
                if (owner != s->process_id || std::string(name) != s->class_name || !IsWindowVisible(window)) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        // Doubles as the 50 ms pause between searches and ends the search early if the process
        // exits.
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    return nullptr;
}

HWND ViewerProcess::Window(DWORD timeout_ms) {
    // Only a successful search is remembered; after a timeout the next call searches again.
    if (window_ == nullptr) window_ = FindTopWindow("SceneDriveViewer", timeout_ms);
    return window_;
}

// #32770 is the system's class for dialog boxes, which message boxes share.
HWND ViewerProcess::MessageBoxWindow(DWORD timeout_ms) { return FindTopWindow("#32770", timeout_ms); }

void ViewerProcess::Post(UINT message, WPARAM wparam, LPARAM lparam) { PostMessageA(Window(), message, wparam, lparam); }

void ViewerProcess::PressKey(WPARAM key) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    Post(WM_KEYDOWN, key, 1 | scan);
    // Bits 30 and 31 mark a key that was down and is now released. For Space, scan code 0x39, the
    // two messages carry 0x00390001 and 0xC0390001.
    Post(WM_KEYUP, key, 1 | scan | (1LL << 30) | (1LL << 31));
}

void ViewerProcess::SetClientSize(int width, int height) {
    // SetWindowPos takes the outer size, so the wanted client size is first grown by the borders
    // and caption that the window's styles call for.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(Window(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(Window(), GWL_EXSTYLE)));
    SetWindowPos(Window(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Screenshot ViewerProcess::Capture() {
    Screenshot shot;
    RECT client;
    if (!GetClientRect(Window(), &client)) return shot;
    POINT origin{0, 0};
    ClientToScreen(Window(), &origin);
    shot.width = client.right;
    shot.height = client.bottom;
    BITMAPINFO info{};
    // The negative height stores the top row first, so pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof info.bmiHeader, shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The copy comes from the screen, not the window, so anything covering the viewer is captured
    // too.
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the copy is done before the bits are read
    // directly.
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(words, words + shot.width * shot.height);
    // The top byte of a 32-bit BI_RGB pixel carries no colour; clearing it lets black compare
    // equal to 0.
    for (std::uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

std::string ViewerProcess::Title() {
    char text[256] = {};
    GetWindowTextA(Window(), text, sizeof text);
    return text;
}

std::optional<DWORD> ViewerProcess::WaitForExit(DWORD timeout_ms) {
    if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::string ChildTexts(HWND window) {
    std::string texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            char text[512] = {};
            GetWindowTextA(child, text, sizeof text);
            auto* joined = reinterpret_cast<std::string*>(context);
            if (text[0] != '\0') *joined += (joined->empty() ? "" : " | ") + std::string(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

ShownFrame FrameInScreenshot(const Screenshot& shot) {
    ShownFrame shown;
    // The largest whole scale that fits both ways: 500x300 gives min(3, 3) = 3, a 480x288 picture
    // with left = 10 and top = 6.
    shown.scale = std::min(shot.width / FrameWidth, shot.height / FrameHeight);
    if (shown.scale < 1) {
        shown.problem = "client area " + std::to_string(shot.width) + "x" + std::to_string(shot.height) + " is too small";
        return shown;
    }
    const int left = (shot.width - FrameWidth * shown.scale) / 2;
    const int top = (shot.height - FrameHeight * shown.scale) / 2;
    Frame frame;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.pixels[static_cast<std::size_t>(y * shot.width + x)];
            const int column = (x - left) / shown.scale;
            const int row = (y - top) / shown.scale;
            // The tests on x and y are needed because division rounds toward zero: one pixel left
            // of the picture would still give column 0.
            const bool inside = x >= left && y >= top && column < FrameWidth && row < FrameHeight;
            if (!inside) {
                if (pixel != 0) {
                    shown.problem = "bar pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not black";
                    return shown;
                }
                continue;
            }
            std::uint8_t* rgb = &frame[static_cast<std::size_t>(3 * (row * FrameWidth + column))];
            const std::uint8_t r = static_cast<std::uint8_t>(pixel >> 16), g = static_cast<std::uint8_t>(pixel >> 8),
                               b = static_cast<std::uint8_t>(pixel);
            // The scan goes row by row, so a block's top left pixel is met first and sets the
            // colour the rest of the block must match.
            const bool first_of_block = (x - left) % shown.scale == 0 && (y - top) % shown.scale == 0;
            if (first_of_block) {
                rgb[0] = r, rgb[1] = g, rgb[2] = b;
            } else if (rgb[0] != r || rgb[1] != g || rgb[2] != b) {
                shown.problem = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs from its block";
                return shown;
            }
        }
    }
    // Reached only when the bars are black and each block has a single colour.
    shown.frame = frame;
    return shown;
}

}  // namespace harness
