/*
 * Plays the scene in one SDL window until it is closed or Escape is pressed. Each Step turns the
 * waiting events and held keys into a steering direction, has the module draw the next frame into
 * frame_, copies that to the texture and presents it, while RunWindow spaces the steps by a steady
 * clock. After a Step, counter_ is one past the frame shown, which is why saving subtracts one.
 */
#include "host/window_player.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "host/commands.h"
#include "host/failure.h"
#include "host/png_output.h"

namespace drive {
namespace {

std::string SdlFailure(const std::string& what) { return what + " (SDL: " + SDL_GetError() + ")"; }

}  // namespace

WindowPlayer::WindowPlayer(const SceneModule& module, int scale) : module_(module) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Failure(SdlFailure("no display available"));
    window_ = SDL_CreateWindow("drive", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FrameWidth * scale,
                               FrameHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, FrameWidth,
                                     FrameHeight);
    }
    // Each object is created only if the one before it was, so a null texture stands for a failure
    // of any of the three.
    if (texture_ == nullptr) {
        // Built before the teardown, because SDL_Quit may leave no error text to read.
        const std::string message = SdlFailure("cannot open a window");
        this->~WindowPlayer();
        throw Failure(message);
    }
    // Whole-number scaling, centred, with bars where the window's shape differs.
    SDL_RenderSetLogicalSize(renderer_, FrameWidth, FrameHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
}

WindowPlayer::~WindowPlayer() {
    // The texture belongs to the renderer and the renderer to the window, so they go in reverse
    // order of creation.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

bool WindowPlayer::Step() {
    int steer = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        if (event.type != SDL_KEYDOWN) continue;
        switch (event.key.keysym.sym) {
            case SDLK_ESCAPE: return false;
            case SDLK_LEFT: case SDLK_a: --steer; break;
            case SDLK_RIGHT: case SDLK_d: ++steer; break;
            // This runs before the step draws, so it saves the frame already on screen.
            case SDLK_F12: std::printf("saved %s\n", SaveFrame().c_str()); std::fflush(stdout); break;
            default: break;
        }
    }
    // A held key keeps steering between its repeats.
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    if (steer == 0) steer = (held[SDL_SCANCODE_RIGHT] || held[SDL_SCANCODE_D]) - (held[SDL_SCANCODE_LEFT] || held[SDL_SCANCODE_A]);
    // Presses are summed, so left and right cancel out, and three right repeats in one step give
    // 3, passed on as 1.
    module_.Draw(frame_, counter_++, steer > 0 ? 1 : steer < 0 ? -1 : 0);
    // The pitch is three bytes a pixel, with no padding between rows.
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), 3 * FrameWidth);
    Render();
    SDL_RenderPresent(renderer_);
    return true;
}

void WindowPlayer::Render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

Image WindowPlayer::ReadBack() {
    // Drawn again because the back buffer's contents are not defined after a present.
    Render();
    Image image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    // Read in window pixels, not the logical frame size.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), 3 * image.width) != 0) {
        throw Failure(SdlFailure("cannot read the window back"));
    }
    // Brings back the frame's scaling for the next Step.
    SDL_RenderSetLogicalSize(renderer_, FrameWidth, FrameHeight);
    return image;
}

std::string WindowPlayer::SaveFrame() const {
    const std::filesystem::path path =
        std::filesystem::current_path() / ("drive-frame-" + std::to_string(counter_ - 1) + ".png");
    WritePng(Enlarge(frame_, 1), path.string());
    return path.string();
}

void RunWindow(const std::string& module_path, const WindowCommand& command) {
    const SceneModule module(module_path);
    WindowPlayer player(module, command.scale);
    using Clock = std::chrono::steady_clock;
    // fps must not be zero; 30 gives 33,333,333 ns.
    const auto period = std::chrono::nanoseconds(1'000'000'000 / command.fps);
    for (auto deadline = Clock::now() + period; player.Step(); deadline += period) {
        std::this_thread::sleep_until(deadline);
        // At 30 fps, a delay of up to about 67 ms is made up by the following frames; beyond that
        // the schedule starts again from now.
        if (Clock::now() > deadline + 2 * period) deadline = Clock::now();  // fell behind: don't rush
    }
}

}  // namespace drive
