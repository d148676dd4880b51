// drive.exe, the Windows viewer, run as a user runs it on a display: the
// picture in its window is read back from the screen and must be exactly a
// frame of scene.exe, enlarged by whole pixels with black bars, also full
// screen (F11); keys and a game pad steer; F12 saves beside it, named by the
// frame number, without overwriting; Esc or closing ends it with 0; a
// missing or wrong scene.exe is one message and status 1.
//
//   viewer_test DRIVE_EXE SCENE_EXE RUNTIME_DLL LOAD_RECORDER_DLL STUB_PAD_DLL
#include <windows.h>

#include <gtest/gtest.h>

#include <objbase.h>
#include <xinput.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/library_frames.h"
#include "tests/windows/png_reader.h"
#include "tests/windows/scratch_folder.h"
#include "tests/windows/stub_pad.h"
#include "tests/windows/viewer_process.h"

namespace {

using harness::FrameOrigin;
using harness::ScratchFolder;
using harness::ViewerProcess;

std::string drive_exe;
std::string scene_exe;
std::string runtime_dll;
std::string load_recorder_dll;
std::string stub_pad_dll;
const harness::LibraryFrames* library = nullptr;

// A folder laid out as a user's: the viewer, the image and the runtime side by side.
void LayOut(const ScratchFolder& folder) {
    folder.Copy(drive_exe, "drive.exe");
    folder.Copy(scene_exe, "scene.exe");
    folder.Copy(runtime_dll, "xgameruntime.dll");
}

// The viewer started from a folder laid out as a user's, in a working folder
// of its own.
struct StartedViewer {
    static const std::string& LaidOut(const ScratchFolder& folder) {
        LayOut(folder);
        return folder.Path();
    }

    ScratchFolder folder, working;
    ViewerProcess viewer{LaidOut(folder), working.Path()};
};

// Reads the window until it shows a frame of the library (the first frames may
// still be on their way to the screen); says what it saw last when it never does.
std::optional<FrameOrigin> ShownOrigin(ViewerProcess& viewer, std::string& seen, DWORD timeout_ms = 10000) {
    const DWORD start = GetTickCount();
    do {
        const harness::ShownFrame shown = harness::FrameInScreenshot(viewer.Capture());
        if (shown.frame) {
            if (auto origin = library->Find(*shown.frame)) return origin;
            seen = "a picture at scale " + std::to_string(shown.scale) + " that is no frame of the library";
        } else {
            seen = shown.problem;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeout_ms);
    return std::nullopt;
}

TEST(WindowsViewer, ShowsTheLibrarysFramesOneAfterAnother) {
    StartedViewer started;
    ViewerProcess& viewer = started.viewer;
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    std::string seen;
    auto origin = ShownOrigin(viewer, seen, 20000);
    EXPECT_TRUE(origin.has_value()) << "the window never showed a frame of the library: " + seen;
    if (!origin) return;
    EXPECT_TRUE(origin->car_steps == 0) << "the car moved without a key: " + std::to_string(origin->car_steps);
    // Road phases step by one per frame; summing the steps between readings
    // (each well under 16 frames apart) counts the frames shown.
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::uint32_t frames = 0, phase = origin->road_phase;
    int readings = 0;
    do {
        Sleep(40);
        auto next = ShownOrigin(viewer, seen);
        EXPECT_TRUE(next.has_value()) << "the window showed something else: " + seen;
        if (!next) return;
        frames += (next->road_phase - phase) & 15;
        phase = next->road_phase;
        ++readings;
        QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < 3 * frequency.QuadPart);
    const double rate = frames * static_cast<double>(frequency.QuadPart) / static_cast<double>(now.QuadPart - start.QuadPart);
    // Measured, not held to: the pacing itself is tested on a clock of the
    // test's own (tests/players/frame_pacer_test); real time on a shared machine is not.
    std::printf("  %d readings, %u frames in 3 s: %.1f frames a second\n", readings, frames, rate);
    EXPECT_TRUE(frames > 0) << "the picture never moved on";
}

TEST(WindowsViewer, EnlargesByWholePixelsWithBlackBars) {
    StartedViewer started;
    ViewerProcess& viewer = started.viewer;
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    struct Size {
        int width, height, scale;
    };
    for (const Size size : {Size{640, 384, 4}, Size{500, 300, 3}, Size{1000, 200, 2}, Size{170, 400, 1}, Size{480, 288, 3}}) {
        viewer.SetClientSize(size.width, size.height);
        std::string seen;
        const auto origin = ShownOrigin(viewer, seen);
        const harness::Screenshot shot = viewer.Capture();
        const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height) + ": ";
        EXPECT_TRUE(shot.width == size.width && shot.height == size.height) << label + "the client area became " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
        EXPECT_TRUE(origin.has_value()) << label + seen;
        EXPECT_TRUE(harness::FrameInScreenshot(shot).scale == size.scale) << label + "not enlarged " + std::to_string(size.scale) + " times";
    }
}

TEST(WindowsViewer, ArrowsAndADSteerTheCar) {
    StartedViewer started;
    ViewerProcess& viewer = started.viewer;
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    std::string seen;
    auto before = ShownOrigin(viewer, seen, 20000);
    EXPECT_TRUE(before.has_value()) << seen;
    if (!before) return;
    struct Key {
        WPARAM key;
        const char* name;
        int direction;
    };
    constexpr int Presses = 3;
    for (const Key key : {Key{VK_RIGHT, "right arrow", +1}, Key{VK_LEFT, "left arrow", -1}, Key{'D', "d", +1}, Key{'A', "a", -1}}) {
        for (int press = 0; press < Presses; ++press) {
            viewer.PressKey(key.key);
            Sleep(120);
        }
        Sleep(200);
        const auto after = ShownOrigin(viewer, seen);
        EXPECT_TRUE(after.has_value()) << std::string(key.name) + ": " + seen;
        if (!after) return;
        // Presses that arrive within one frame steer that frame once.
        const int moved = (after->car_steps - before->car_steps) * key.direction;
        EXPECT_TRUE(moved >= 1 && moved <= Presses) << std::string(key.name) + " moved the car " + std::to_string(after->car_steps - before->car_steps) + " steps";
        Sleep(200);
        const auto later = ShownOrigin(viewer, seen);
        EXPECT_TRUE(later && later->car_steps == after->car_steps) << std::string(key.name) + ": the car kept moving after release";
        before = later;
        if (!before) return;
    }
}

// Wine takes its own built-in DLL of a system name before one beside the
// program unless told otherwise, per program, in its registry (Windows itself
// loads the one beside drive.exe, as the viewer asks). Removed again after.
class WineNativeFirst {
public:
    explicit WineNativeFirst(const char* dll) : dll_(dll) {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        constexpr char order[] = "native,builtin";
        RegSetValueExA(key_, dll_, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    }
    ~WineNativeFirst() {
        if (key_ == nullptr) return;
        RegDeleteValueA(key_, dll_);
        RegCloseKey(key_);
    }
    WineNativeFirst(const WineNativeFirst&) = delete;
    WineNativeFirst& operator=(const WineNativeFirst&) = delete;

private:
    static constexpr char Key[] = "Software\\Wine\\AppDefaults\\drive.exe\\DllOverrides";
    const char* dll_;
    HKEY key_ = nullptr;
};

// The pad is the test's own xinput1_4.dll beside the viewer (Wine's XInput
// sees no pads on a virtual display). It is plugged in after the start; each
// state is held a moment, then the pad is let go, so the car stays on the road.
TEST(WindowsViewer, AGamePadSteersWithItsDpadAndLeftStick) {
    const WineNativeFirst native_first("xinput1_4");
    harness::StubPad pad;
    EXPECT_TRUE(pad.Ready()) << "cannot share the pad's state";
    if (!pad.Ready()) return;
    pad.Set(false, 0, 0);
    ScratchFolder folder, working;
    LayOut(folder);
    folder.Copy(stub_pad_dll, "xinput1_4.dll");
    ViewerProcess viewer(folder.Path(), working.Path());
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    std::string seen;
    EXPECT_TRUE(ShownOrigin(viewer, seen, 20000).has_value()) << seen;
    EXPECT_TRUE(pad.Calls() > 0) << "the viewer never asked the pad beside it";
    pad.Set(true, 0, 0);  // plugged in now: found within a second
    // A pad that steers is seen by the car moving that way (waited for, up
    // to 10 s); one that must not steer, by two pictures a moment apart
    // showing the car where it was.
    const auto moves = [&](int direction, std::string& what) {
        const auto from = ShownOrigin(viewer, seen);
        if (!from) return false;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            const auto now = ShownOrigin(viewer, seen);
            if (!now) return false;
            const int moved = now->car_steps - from->car_steps;
            if (direction == 0 ? moved != 0 : moved * direction >= 1) {
                what = "moved " + std::to_string(moved) + " steps";
                return direction != 0;
            }
            if (direction == 0 && GetTickCount() - start >= 300) return true;
            Sleep(20);
        }
        what = "did not move";
        return direction == 0;
    };
    // Once a pad is let go: until the car stands still (at most 10 s).
    const auto settle = [&]() {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            const auto before = ShownOrigin(viewer, seen);
            Sleep(150);
            const auto after = ShownOrigin(viewer, seen);
            if (!before || !after || before->car_steps == after->car_steps) return;
        }
    };
    struct Case {
        const char* what;
        WORD buttons;
        SHORT stick;
        int direction;
    };
    for (const Case c : {Case{"d-pad left", XINPUT_GAMEPAD_DPAD_LEFT, 0, -1},
                         Case{"d-pad right", XINPUT_GAMEPAD_DPAD_RIGHT, 0, +1},
                         Case{"stick far left", 0, -32768, -1},
                         Case{"stick a little left, in the dead zone", 0, -6000, 0},
                         Case{"stick a little right, in the dead zone", 0, 6000, 0},
                         Case{"stick half right", 0, 16000, +1},
                         Case{"the right stick's buttons are no steering", XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B, 0, 0}}) {
        pad.Set(true, c.buttons, c.stick);
        std::string what;
        EXPECT_TRUE(moves(c.direction, what)) << std::string(c.what) + ": the car " + what + "; " + seen;
        pad.Set(true, 0, 0);
        settle();
    }
    // Unplugged while held right: the car goes straight on.
    pad.Set(true, XINPUT_GAMEPAD_DPAD_RIGHT, 0);
    std::string what;
    EXPECT_TRUE(moves(+1, what)) << "d-pad right before unplugging: the car " + what;
    pad.Set(false, XINPUT_GAMEPAD_DPAD_RIGHT, 0);
    settle();  // a car still moving 10 s later fails next
    EXPECT_TRUE(moves(0, what)) << "the car kept moving after the pad was unplugged: it " + what;
}

// F11 fills the screen: the frame at the largest whole scale, centred between
// black bars; F11 again gives the window back at its size.
TEST(WindowsViewer, F11FillsTheScreenAndGivesTheWindowBack) {
    StartedViewer started;
    ViewerProcess& viewer = started.viewer;
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    viewer.SetClientSize(500, 300);
    std::string seen;
    EXPECT_TRUE(ShownOrigin(viewer, seen, 20000).has_value()) << seen;
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    struct Step {
        const char* what;
        int width, height;
    };
    for (const Step step : {Step{"full screen", screen_width, screen_height}, Step{"back", 500, 300}}) {
        viewer.Post(WM_KEYDOWN, VK_F11, 1);
        viewer.Post(WM_KEYUP, VK_F11, 1 | (1LL << 30) | (1LL << 31));
        harness::Screenshot shot;
        const DWORD start = GetTickCount();
        do {
            Sleep(50);
            shot = viewer.Capture();
        } while ((shot.width != step.width || shot.height != step.height) && GetTickCount() - start < 10000);
        EXPECT_TRUE(shot.width == step.width && shot.height == step.height) << std::string(step.what) + ": the client area is " + std::to_string(shot.width) + "x" +
                  std::to_string(shot.height) + ", not " + std::to_string(step.width) + "x" + std::to_string(step.height);
        const auto origin = ShownOrigin(viewer, seen);
        EXPECT_TRUE(origin.has_value()) << std::string(step.what) + ": " + seen;
        const int scale = std::min(step.width / FrameWidth, step.height / FrameHeight);
        EXPECT_TRUE(harness::FrameInScreenshot(viewer.Capture()).scale == scale) << std::string(step.what) + ": not enlarged " + std::to_string(scale) + " times";
    }
}

// Presses F12 and returns the name the title reports ("" when none appears).
std::string SaveWithF12(ViewerProcess& viewer) {
    const std::string before = viewer.Title();
    viewer.Post(WM_KEYDOWN, VK_F12, 1);
    viewer.Post(WM_KEYUP, VK_F12, 1 | (1LL << 30) | (1LL << 31));
    const std::string prefix = "drive: saved ";
    const DWORD start = GetTickCount();
    while (viewer.Title() == before && GetTickCount() - start < 10000) Sleep(50);
    const std::string title = viewer.Title();
    EXPECT_TRUE(title.rfind(prefix, 0) == 0) << "title after F12: " + title;
    return title.rfind(prefix, 0) == 0 ? title.substr(prefix.size()) : "";
}

// drive-frame-N.png or drive-frame-N-K.png: {N, K}, K being 1 without a
// suffix; {-1, 0} for any other name.
std::pair<long long, long long> SavedNumber(const std::string& name) {
    const std::string prefix = "drive-frame-", extension = ".png";
    if (name.size() <= prefix.size() + extension.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return {-1, 0};
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    const auto whole = [](const std::string& digits) {
        if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos)
            return -1LL;
        return std::stoll(digits);
    };
    const std::size_t dash = middle.find('-');
    if (dash == std::string::npos) return {whole(middle), whole(middle) < 0 ? 0 : 1};
    const long long number = whole(middle.substr(0, dash)), suffix = whole(middle.substr(dash + 1));
    return number < 0 || suffix < 2 ? std::pair{-1LL, 0LL} : std::pair{number, suffix};
}

TEST(WindowsViewer, F12SavesTheFrameBesideTheViewerNamedByItsNumber) {
    ScratchFolder folder, working;
    LayOut(folder);
    ViewerProcess viewer(folder.Path(), working.Path());
    EXPECT_TRUE(viewer.Window() != nullptr) << "no viewer window appeared";
    if (viewer.Window() == nullptr) return;
    std::string seen;
    EXPECT_TRUE(ShownOrigin(viewer, seen, 20000).has_value()) << seen;

    // A saved frame is a library frame whose road phase is its number's.
    const auto check_saved = [&](const std::string& name, long long number) {
        const auto saved = harness::ReadFramePng(folder.File(name));
        EXPECT_TRUE(saved.has_value()) << name + " is not a 160x96 PNG";
        const auto origin = saved ? library->Find(*saved) : std::nullopt;
        EXPECT_TRUE(origin.has_value()) << name + " is no frame of the library";
        if (origin) {
            EXPECT_EQ(origin->road_phase, number & 15) << name + " shows another road phase";
        }
    };
    const std::string first = SaveWithF12(viewer);
    const auto [number, suffix] = SavedNumber(first);
    EXPECT_TRUE(number >= 0 && suffix == 1) << "the first frame saved as '" + first + "'";
    if (number < 0) return;
    check_saved(first, number);

    // Every name the next 30 s of frames would take is held by an earlier file.
    const std::string earlier = "an earlier picture, to be kept";
    std::vector<std::string> expected{first, "drive.exe", "scene.exe", "xgameruntime.dll"};
    for (long long taken = number + 1; taken <= number + 900; ++taken) {
        expected.push_back("drive-frame-" + std::to_string(taken) + ".png");
        folder.Write(expected.back(), earlier);
    }
    const std::string second = SaveWithF12(viewer);
    const auto [later, later_suffix] = SavedNumber(second);
    EXPECT_TRUE(later > number && later <= number + 900 && later_suffix == 2) << "with the name taken, saved as '" + second + "'";
    if (later < 0) return;
    check_saved(second, later);
    EXPECT_TRUE(folder.Read("drive-frame-" + std::to_string(later) + ".png") == earlier) << "the earlier file was changed";
    expected.push_back(second);

    std::vector<std::string> files = folder.Files();
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(files == expected) << "other files were left beside the viewer (" + std::to_string(files.size()) + " files)";
    EXPECT_TRUE(working.Files().empty()) << "something was written to the working folder";
}

TEST(WindowsViewer, EscapeOrClosingEndsWithStatusZero) {
    struct Ending {
        const char* name;
        UINT message;
        WPARAM wparam;
    };
    for (const Ending ending : {Ending{"Esc", WM_KEYDOWN, VK_ESCAPE}, Ending{"closing the window", WM_CLOSE, 0}}) {
        StartedViewer started;
        ViewerProcess& viewer = started.viewer;
        EXPECT_TRUE(viewer.Window() != nullptr) << std::string(ending.name) + ": no viewer window appeared";
        if (viewer.Window() == nullptr) continue;
        viewer.Post(ending.message, ending.wparam, 1);
        const auto status = viewer.WaitForExit(10000);
        EXPECT_TRUE(status.has_value()) << std::string(ending.name) + ": still running 10 s later";
        if (status) {
            EXPECT_EQ(*status, 0) << ending.name;
        }
    }
}

TEST(WindowsViewer, AMissingOrWrongSceneIsOneMessageAndStatusOne) {
    struct Case {
        const char* name;
        const char* scene;  // what scene.exe is: "" none, "text", "runtime", or "planted" (only in the working folder)
        const char* message;
    };
    for (const Case c : {Case{"missing", "", "Cannot find scene.exe"},
                         Case{"not an image", "text", "scene.exe is not a 64-bit Windows module"},
                         Case{"without DrawFrame", "runtime", "scene.exe has no DrawFrame"},
                         Case{"only in the working folder", "planted", "Cannot find scene.exe"}}) {
        ScratchFolder folder, working;
        folder.Copy(drive_exe, "drive.exe");
        folder.Copy(runtime_dll, "xgameruntime.dll");
        if (std::string(c.scene) == "text") folder.Write("scene.exe", "not a program\n");
        if (std::string(c.scene) == "runtime") folder.Copy(runtime_dll, "scene.exe");
        if (std::string(c.scene) == "planted") working.Copy(load_recorder_dll, "scene.exe");
        ViewerProcess viewer(folder.Path(), working.Path());
        HWND box = viewer.MessageBoxWindow();
        EXPECT_TRUE(box != nullptr) << std::string(c.name) + ": no message box";
        if (box == nullptr) continue;
        const std::string text = harness::ChildTexts(box);
        std::printf("  %s: %s\n", c.name, text.c_str());
        EXPECT_TRUE(text.find(c.message) != std::string::npos) << std::string(c.name) + ": the message is " + text;
        EXPECT_TRUE(viewer.Window(0) == nullptr) << std::string(c.name) + ": a viewer window opened too";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        const auto status = viewer.WaitForExit(10000);
        EXPECT_TRUE(status.has_value() && *status == 1) << std::string(c.name) + ": status " + (status ? std::to_string(*status) : "none, still running");
        const std::vector<std::string> left = working.Files();
        EXPECT_TRUE(std::find(left.begin(), left.end(), "loaded.txt") == left.end()) << std::string(c.name) + ": a scene.exe in the working folder was loaded";
    }
}

// Wine hands us the build tree's Unix paths; Windows calls want drive paths.
std::string WindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 6) {
        std::printf("usage: viewer_test DRIVE_EXE SCENE_EXE RUNTIME_DLL LOAD_RECORDER_DLL STUB_PAD_DLL\n");
        return 2;
    }
    drive_exe = WindowsPath(argv[1]);
    scene_exe = WindowsPath(argv[2]);
    runtime_dll = WindowsPath(argv[3]);
    load_recorder_dll = WindowsPath(argv[4]);
    stub_pad_dll = WindowsPath(argv[5]);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // for the PNG reader
    ScratchFolder module_folder;
    LayOut(module_folder);
    const harness::LibraryFrames frames(module_folder.File("scene.exe"));
    if (!frames.Loaded()) {
        std::printf("cannot load %s\n", scene_exe.c_str());
        return 1;
    }
    library = &frames;
    return RUN_ALL_TESTS();
}
