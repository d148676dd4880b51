/*
 * Runs the viewer's window: draws frames, shows them, and turns keys and pads into steering and
 * commands. Windows sends messages to Procedure, which finds the object and passes them to Handle.
 * ShowNextFrame, called for each due frame, has draw_ fill frame_, gives it to a running
 * recording, converts it into shown_ and has Paint put that on the screen at once. frame_ is what
 * gets saved and recorded, shown_ what gets painted. Open must succeed before frames are shown,
 * because window_ is set while the window is being created.
 */
#include "viewer/viewer_window.h"

#include <optional>

#include "players/keys.h"
#include "viewer/frame_file.h"
#include "viewer/frame_placement.h"
#include "viewer/key_codes.h"

namespace viewer {
namespace {

constexpr wchar_t ClassName[] = L"SceneDriveViewer";
constexpr wchar_t Title[] = L"drive";
// A frame of 160 x 96 starts out in a client area of 640 x 384.
constexpr int StartScale = 4;

// What the players' table says a key does in drive.exe.
std::optional<players::Action> ActionOf(WPARAM key) {
    for (const players::Key& entry : players::Keys) {
        if ((entry.players & players::Viewer) != 0 && static_cast<WPARAM>(VirtualKey(entry.name)) == key) {
            return entry.action;
        }
    }
    return std::nullopt;
}

// Whether a key of `action` is held down.
bool Held(players::Action action) {
    for (const players::Key& entry : players::Keys) {
        if ((entry.players & players::Viewer) == 0 || entry.action != action) continue;
        // The high bit tells that the key is down; the low bit only tells whether it is toggled.
        if ((GetKeyState(VirtualKey(entry.name)) & 0x8000) != 0) return true;
    }
    return false;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The outer window size that gives the client area the given size.
SIZE OuterSize(int client_width, int client_height, DWORD style) {
    RECT rect{0, 0, client_width, client_height};
    AdjustWindowRect(&rect, style, FALSE);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

ViewerWindow::ViewerWindow(DrawFrameFn draw, std::wstring save_folder, int fps)
    : draw_(draw), save_folder_(std::move(save_folder)), fps_(fps) {}

bool ViewerWindow::Open(HINSTANCE instance, int show, std::wstring& failure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the scene, from the version resource
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW));
    window_class.lpszClassName = ClassName;
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const SIZE size = OuterSize(FrameWidth * StartScale, FrameHeight * StartScale, style);
    // CreateWindowExW gets this as its last argument and hands it to Procedure in WM_NCCREATE,
    // which sets window_ before the call returns.
    if (RegisterClassExW(&window_class) == 0 ||
        CreateWindowExW(0, ClassName, Title, style, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                        instance, this) == nullptr) {
        failure = L"Cannot open a window: " + SystemMessage(GetLastError());
        return false;
    }
    ShowWindow(window_, show);
    return true;
}

LRESULT CALLBACK ViewerWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ViewerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages can arrive before WM_NCCREATE, WM_GETMINMAXINFO for one; there is no object to find
    // yet, so the system's default handles them.
    auto* self = reinterpret_cast<ViewerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->Handle(message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT ViewerWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_KEYDOWN: {
            using players::Action;
            const std::optional<Action> action = ActionOf(wparam);
            if (!action) return 0;
            // Presses are counted as they arrive, so a tap that is over before the next frame can
            // still steer it. Repeats of a held key count too.
            if (*action == Action::SteerLeft) --pressed_;
            if (*action == Action::SteerRight) ++pressed_;
            if (*action == Action::Quit) DestroyWindow(window_);
            if ((lparam & (1 << 30)) != 0) return 0;  // the repeats of a held key toggle nothing
            switch (*action) {
                case Action::Pause: paused_ = !paused_; break;
                case Action::Record: ToggleRecording(); break;
                case Action::ShowKeys: ShowKeys(); break;
                case Action::FullScreen: ToggleFullScreen(); break;
                case Action::SaveFrame: SaveFrame(); break;
                default: break;
            }
            return 0;
        }
        case WM_GETMINMAXINFO: {
            // Never smaller than the frame itself, so it is always shown whole.
            const SIZE least = OuterSize(FrameWidth, FrameHeight, WS_OVERLAPPEDWINDOW);
            reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // Paint covers every pixel; erasing first would flicker
        case WM_PAINT: Paint(); return 0;
        case WM_DESTROY:
            if (recording_.Running()) ToggleRecording();  // kept, as a stop would keep it
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window_, message, wparam, lparam);
    }
}

std::int32_t ViewerWindow::Steering() {
    // The sources are asked in order, each only if the one before gives 0: presses since the last
    // frame, keys held now, then pads. Three left presses and one right make -2, which comes out
    // as -1.
    int steer = pressed_;
    pressed_ = 0;
    // A held key keeps steering between its repeats.
    if (steer == 0) steer = Held(players::Action::SteerRight) - Held(players::Action::SteerLeft);
    if (steer == 0) steer = pads_.Steering();
    return steer > 0 ? 1 : steer < 0 ? -1 : 0;
}

void ViewerWindow::ShowNextFrame() {
    // A pause stops drawing only once there is a frame, so the window is not left black.
    if (paused_ && has_frame_) return;
    draw_(frame_.data(), counter_++, Steering());
    if (recording_.Running()) {
        std::wstring failure;
        // A failed Add has already dropped the recording, so there is nothing left to stop.
        if (!recording_.Add(frame_.data(), failure)) {
            Tell(failure);
        } else if (recording_.Full()) {
            ToggleRecording();  // a minute: as long as a recording gets
        }
    }
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // Red goes to the top of the low 24 bits, so 255, 128, 0 becomes 0x00FF8000, the layout of
        // a 32-bit BI_RGB pixel.
        shown_[i] = static_cast<std::uint32_t>(frame_[3 * i] << 16 | frame_[3 * i + 1] << 8 | frame_[3 * i + 2]);
    }
    has_frame_ = true;
    InvalidateRect(window_, nullptr, FALSE);
    // Paints now; otherwise WM_PAINT would wait until the message queue had nothing else.
    UpdateWindow(window_);
}

void ViewerWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // A client area of 1920 x 1080 gives scale 11: the picture is 1760 x 1056, 80 from the left
    // and 12 from the top.
    const FramePlacement place = PlaceFrame(client.right, client.bottom);
    if (has_frame_) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = FrameWidth;
        info.bmiHeader.biHeight = -FrameHeight;  // rows from the top, as the frame has them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc, COLORONCOLOR);  // whole-pixel copies, no blending
        StretchDIBits(dc, place.left, place.top, place.Width(), place.Height(), 0, 0, FrameWidth, FrameHeight,
                      shown_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        // Takes the picture out of the area drawn to, so the fill below reaches only the bars.
        // Without a frame the whole client area turns black.
        ExcludeClipRect(dc, place.left, place.top, place.left + place.Width(), place.top + place.Height());
    }
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window_, &paint);
}

// Full screen is the window without its frame, covering its monitor; Paint
// keeps the whole-pixel scaling and black bars. Back, it has its old place.
void ViewerWindow::ToggleFullScreen() {
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (!full_screen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        placement_.length = sizeof placement_;
        // If either query fails, the window has not been touched yet and stays as it was.
        if (!GetWindowPlacement(window_, &placement_) ||
            !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            return;
        }
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window_, &placement_);
        // Moves and resizes nothing; SWP_FRAMECHANGED makes Windows work out the border again
        // after the change of style.
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    full_screen_ = !full_screen_;
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewerWindow::SaveFrame() {
    // Also keeps counter_ - 1 from going below 0 before the first frame.
    if (!has_frame_) return;
    std::wstring failure;
    // counter_ already names the next frame; the one on the screen is one less.
    const std::wstring name = SaveFramePng(save_folder_, counter_ - 1, frame_.data(), failure);
    Tell(name.empty() ? failure : L"saved " + name);
}

void ViewerWindow::Tell(const std::wstring& what) {
    const std::wstring title = std::wstring(Title) + L": " + what;
    SetWindowTextW(window_, title.c_str());
}

void ViewerWindow::ToggleRecording() {
    std::wstring failure;
    if (!recording_.Running()) {
        // The recording begins with the next frame drawn, so it takes counter_ as it is, where
        // SaveFrame takes one less.
        Tell(recording_.Start(save_folder_, counter_, fps_, failure) ? L"recording" : failure);
        return;
    }
    const std::wstring name = recording_.Finish(failure);
    Tell(name.empty() ? failure : L"recorded " + name);
}

// The table's keys for drive.exe, in a message box over the window; the
// frames wait while it is up.
void ViewerWindow::ShowKeys() {
    const std::wstring keys = Wide(players::KeysHelp(players::Viewer));
    // The box runs its own message loop, which keeps this window painted, and the call returns
    // only when the box is closed.
    MessageBoxW(window_, keys.c_str(), L"drive: keys", MB_OK | MB_ICONINFORMATION);
}

}  // namespace viewer
