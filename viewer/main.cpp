// drive.exe: plays the scene of scene.exe in a window at 30 frames a second.
// Left/right arrows or a/d or a game pad steer, F11 fills the screen, F12
// saves the frame beside this program,
// Esc or closing the window ends it with status 0. A missing or wrong
// scene.exe is reported in a message box and ends it with status 1.
#include <windows.h>

#include <objbase.h>

#include <chrono>

#include "players/frame_pacer.h"
#include "viewer/scene_module.h"
#include "viewer/viewer_window.h"

namespace {

constexpr int FramesPerSecond = 30;

int Fail(const std::wstring& message) {
    MessageBoxW(nullptr, message.c_str(), L"drive", MB_OK | MB_ICONERROR);
    return 1;
}

// Runs the window's messages and shows a frame whenever one is due, until the
// window is gone; returns the status it ended with.
int Play(viewer::ViewerWindow& window) {
    players::FramePacer pacer(FramesPerSecond);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Rounded up: waking a fraction of a millisecond early would only spin.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pacer.Due() - players::FramePacer::Clock::now());
        if (wait.count() <= 0) {
            window.ShowNextFrame();
            pacer.Next();
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()), QS_ALLINPUT);
        }
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Otherwise a scaled desktop would stretch the window's pixels itself,
    // and whole-pixel enlargement would come out blurred.
    SetProcessDPIAware();
    std::wstring failure;
    const viewer::DrawFrameFn draw = viewer::LoadScene(failure);
    if (draw == nullptr) return Fail(failure);
    // For the PNG encoder, a COM component.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Fail(L"Cannot start COM.");
    viewer::ViewerWindow window(draw, viewer::ProgramFolder());
    if (!window.Open(instance, show, failure)) return Fail(failure);
    timeBeginPeriod(1);  // waits to the millisecond, not the default 15.6 ms tick
    const int status = Play(window);
    timeEndPeriod(1);
    CoUninitialize();
    return status;
}
