#include "host/window/window_player.h"

#include <SDL.h>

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
#include "players/saved_frame_name.h"
#include "players/stick.h"

namespace drive {
namespace {

std::string SdlFailure(const std::string& what) { return what + " (SDL: " + SDL_GetError() + ")"; }

// SDL falls back to these when there is no display; they show nothing.
bool IsStandIn(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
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

WindowPlayer::WindowPlayer(const SceneModule& module, int scale)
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
}

bool WindowPlayer::Step() {
    int steer = 0;
    bool save_first = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        // Controllers plugged in before the start arrive as added too.
        if (event.type == SDL_CONTROLLERDEVICEADDED) Plugged(event.cdevice.which);
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) Unplugged(event.cdevice.which);
        if (event.type != SDL_KEYDOWN) continue;
        switch (event.key.keysym.sym) {
            case SDLK_ESCAPE: return false;
            case SDLK_LEFT: case SDLK_a: --steer; break;
            case SDLK_RIGHT: case SDLK_d: ++steer; break;
            case SDLK_F11: ToggleFullScreen(); break;
            case SDLK_F12:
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
    // A held key keeps steering between its repeats.
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    if (steer == 0) steer = (held[SDL_SCANCODE_RIGHT] || held[SDL_SCANCODE_D]) - (held[SDL_SCANCODE_LEFT] || held[SDL_SCANCODE_A]);
    if (steer == 0) steer = ControllerSteer();
    module_.Draw(frame_, counter_++, steer > 0 ? 1 : steer < 0 ? -1 : 0);
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), 3 * FrameWidth);
    Render();
    SDL_RenderPresent(renderer_.get());
    if (save_first) SaveAndTell();
    return true;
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
// pixels, with black bars around it.
bool WindowPlayer::FullScreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowPlayer::ToggleFullScreen() {
    if (SDL_SetWindowFullscreen(window_.get(), FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "drive: %s\n", SdlFailure("cannot switch full screen").c_str());
    }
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
    WindowPlayer player(module, command.scale);
    players::FramePacer pacer(command.fps);
    while (player.Step()) {
        pacer.Next();
        std::this_thread::sleep_until(pacer.Due());
    }
}

}  // namespace drive
