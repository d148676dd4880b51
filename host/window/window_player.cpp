#include "host/window/window_player.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <optional>
#include <thread>

#include "host/commands.h"
#include "host/failure.h"
#include "players/frame_pacer.h"
#include "host/output/output_file.h"
#include "host/output/png_output.h"
#include "players/keys.h"
#include "players/saved_frame_name.h"
#include "players/stick.h"

namespace drive {
namespace {

std::string SdlFailure(const std::string& what) { return what + " (SDL: " + SDL_GetError() + ")"; }

// SDL falls back to these when there is no display; they show nothing.
bool IsStandIn(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Whether a window manager looks after the window. Without one (bare X, a
// kiosk, Xvfb) nobody acts on SDL's request for full screen: the window keeps
// its size while SDL draws for the screen's. A manager that follows the
// common X conventions names its window on the root's _NET_SUPPORTING_WM_CHECK;
// on drivers other than X11 (Wayland) the compositor is the manager.
bool ManagedWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &value);
    if (value != nullptr) XFree(value);
    return status == Success && type == XA_WINDOW && count == 1;
}

constexpr char NoDisplay[] = "no display available: DISPLAY or WAYLAND_DISPLAY must name one (or SDL_VIDEODRIVER a driver)";

}  // namespace

WindowPlayer::Video::Video() {
    // Signals end drive as they end other programs (status 128 + n), not as
    // a quit event the player might not be reading.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A driver chosen by name is taken as it is (the tests choose offscreen).
    const bool chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    // Without either variable there is nothing to find, and probing for it
    // makes the Wayland library print lines of its own.
    if (!chosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        throw Failure(NoDisplay);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Failure(SdlFailure("no display available"));
    if (!chosen && IsStandIn(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        throw Failure(NoDisplay);
    }
    // Without controllers the keyboard still steers: a failure here is no reason to stop.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "drive: game controllers unavailable (SDL: %s)\n", SDL_GetError());
    }
}

WindowPlayer::Video::~Video() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void WindowPlayer::Destroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void WindowPlayer::Destroy::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void WindowPlayer::Destroy::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void WindowPlayer::Destroy::operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }

WindowPlayer::WindowPlayer(const SceneModule& module, int scale, int fps)
    : module_(module),
      window_(SDL_CreateWindow("drive", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FrameWidth * scale,
                               FrameHeight * scale, SDL_WINDOW_RESIZABLE)) {
    if (window_ == nullptr) throw Failure(SdlFailure("cannot open a window"));
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (renderer_ == nullptr) throw Failure(SdlFailure("cannot draw in the window"));
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, FrameWidth,
                                     FrameHeight));
    if (texture_ == nullptr) throw Failure(SdlFailure("cannot draw in the window"));
    // Whole-number scaling, centred, with bars where the window's shape differs.
    SDL_RenderSetLogicalSize(renderer_.get(), FrameWidth, FrameHeight);
    SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
    fps_ = fps;
}

namespace {

// What the players' table says a key does in this player.
std::optional<players::Action> ActionOf(const SDL_Keysym& key) {
    for (const players::Key& entry : players::Keys) {
        if ((entry.players & players::Window) == 0) continue;
        if (SDL_GetKeyFromName(std::string(entry.name).c_str()) == key.sym) return entry.action;
    }
    return std::nullopt;
}

}  // namespace

bool WindowPlayer::Held(int action) const {
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    for (const players::Key& entry : players::Keys) {
        if ((entry.players & players::Window) == 0 || static_cast<int>(entry.action) != action) continue;
        const SDL_Scancode code = SDL_GetScancodeFromName(std::string(entry.name).c_str());
        if (code != SDL_SCANCODE_UNKNOWN && held[code] != 0) return true;
    }
    return false;
}

bool WindowPlayer::Step() {
    using players::Action;
    int steer = 0;
    bool save_first = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        // Controllers plugged in before the start arrive as added too.
        if (event.type == SDL_CONTROLLERDEVICEADDED) Plugged(event.cdevice.which);
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) Unplugged(event.cdevice.which);
        if (event.type != SDL_KEYDOWN) continue;
        const std::optional<Action> action = ActionOf(event.key.keysym);
        if (!action) continue;
        if (*action == Action::SteerLeft) --steer;
        if (*action == Action::SteerRight) ++steer;
        if (*action == Action::Quit) return false;
        if (event.key.repeat != 0) continue;  // a held key toggles once
        switch (*action) {
            case Action::Pause: paused_ = !paused_; break;
            case Action::Record: ToggleRecording(); break;
            case Action::ShowKeys: ShowKeys(); break;
            case Action::FullScreen: ToggleFullScreen(); break;
            case Action::SaveFrame:
                // Before the first frame nothing is shown yet: that frame is the one to save.
                if (counter_ == 0) {
                    save_first = true;
                } else {
                    SaveAndTell();
                }
                break;
            default: break;
        }
    }
    if (paused_ && counter_ != 0) {  // the counter holds; the last frame stays up
        SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), 3 * FrameWidth);
        Render();
        SDL_RenderPresent(renderer_.get());
        return true;
    }
    // A held key keeps steering between its repeats.
    if (steer == 0) steer = Held(static_cast<int>(Action::SteerRight)) - Held(static_cast<int>(Action::SteerLeft));
    if (steer == 0) steer = ControllerSteer();
    module_.Draw(frame_, counter_++, steer > 0 ? 1 : steer < 0 ? -1 : 0);
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), 3 * FrameWidth);
    Render();
    SDL_RenderPresent(renderer_.get());
    if (save_first) SaveAndTell();
    if (recording_ != nullptr) {
        try {
            if (recording_->Add(frame_)) StopRecording();  // a minute: as long as a recording gets
        } catch (const Failure& failure) {
            recording_.reset();
            std::fprintf(stderr, "drive: %s\n", failure.what());
        }
    }
    return true;
}

void WindowPlayer::ToggleRecording() {
    std::string told;
    drive::ToggleRecording(recording_, counter_, fps_, told);
    std::FILE* to = told.starts_with("drive: ") ? stderr : stdout;
    std::fprintf(to, "%s\n", told.c_str());
    std::fflush(to);
}

void WindowPlayer::StopRecording() {
    if (recording_ != nullptr) ToggleRecording();
}

// In a box over the window, as a desktop shows one; where there is no
// desktop to show it (SDL's stand-in drivers), on standard output.
void WindowPlayer::ShowKeys() const {
    const std::string keys = players::KeysHelp(players::Window);
    if (!IsStandIn(SDL_GetCurrentVideoDriver()) &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "drive: keys", keys.c_str(), window_.get()) == 0) {
        return;
    }
    std::printf("%s", keys.c_str());
    std::fflush(stdout);
}

void WindowPlayer::SaveAndTell() const {
    // A frame that cannot be saved is worth a line, not the drive.
    try {
        std::printf("saved %s\n", SaveFrame().c_str());
        std::fflush(stdout);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "drive: %s\n", failure.what());
    }
}

void WindowPlayer::Plugged(int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const Controller& controller : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get())) == id) return;  // already open
    }
    Controller controller(SDL_GameControllerOpen(device_index));
    if (controller != nullptr) controllers_.push_back(std::move(controller));
}

void WindowPlayer::Unplugged(std::int32_t instance_id) {
    std::erase_if(controllers_, [instance_id](const Controller& controller) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get())) == instance_id;
    });
}

// The d-pad, else the left stick past its dead zone, of all controllers together.
int WindowPlayer::ControllerSteer() const {
    int steer = 0;
    for (const Controller& controller : controllers_) {
        SDL_GameController* pad = controller.get();
        int pad_steer = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                        SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        if (pad_steer == 0) {
            pad_steer = players::StickSteer(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        }
        steer += pad_steer;
    }
    return steer;
}

// Full screen at the desktop's own size: the frame is still scaled by whole
// pixels, with black bars around it. A window manager is asked for it; with
// none, the window itself is moved and sized to cover the display, and put
// back where and as large as it was on the way out.
bool WindowPlayer::FullScreen() const {
    return covering_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowPlayer::ToggleFullScreen() {
    SDL_Window* window = window_.get();
    if (covering_) {
        SDL_SetWindowSize(window, before_full_screen_.w, before_full_screen_.h);
        SDL_SetWindowPosition(window, before_full_screen_.x, before_full_screen_.y);
        covering_ = false;
        return;
    }
    if (FullScreen() || ManagedWindow(window)) {
        if (SDL_SetWindowFullscreen(window, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            std::fprintf(stderr, "drive: %s\n", SdlFailure("cannot switch full screen").c_str());
        }
        return;
    }
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
        std::fprintf(stderr, "drive: %s\n", SdlFailure("cannot switch full screen").c_str());
        return;
    }
    SDL_GetWindowPosition(window, &before_full_screen_.x, &before_full_screen_.y);
    SDL_GetWindowSize(window, &before_full_screen_.w, &before_full_screen_.h);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    covering_ = true;
}

void WindowPlayer::Render() {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
}

Image WindowPlayer::ReadBack() {
    Render();
    Image image;
    SDL_GetRendererOutputSize(renderer_.get(), &image.width, &image.height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    // Read in window pixels, not the logical frame size.
    SDL_RenderSetLogicalSize(renderer_.get(), 0, 0);
    SDL_RenderSetViewport(renderer_.get(), nullptr);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), 3 * image.width) != 0) {
        throw Failure(SdlFailure("cannot read the window back"));
    }
    return image;
}

std::string WindowPlayer::SaveFrame() const {
    for (int attempt = 1; attempt <= players::MaxSaveAttempts; ++attempt) {
        std::string name = players::SavedFrameName(counter_ - 1, attempt);
        std::optional<OutputFile> output = OutputFile::CreateNew(name);
        if (!output) continue;  // taken: never overwrite a saved frame
        WritePng(Enlarge(frame_, 1), *output);
        return name;
    }
    throw Failure("cannot save the frame: " + players::SavedFrameName(counter_ - 1, 1) + " and the next " +
                  std::to_string(players::MaxSaveAttempts - 1) + " names are taken");
}

void RunWindow(const std::string& module_path, const WindowCommand& command) {
    const SceneModule module(module_path);
    WindowPlayer player(module, command.scale, command.fps);
    players::FramePacer pacer(command.fps);
    while (player.Step()) {
        pacer.Next();
        std::this_thread::sleep_until(pacer.Due());
    }
    player.StopRecording();
}

}  // namespace drive
