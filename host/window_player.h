// drive window: the scene in a desktop window (SDL2), scaled by whole pixels
// and letterboxed, steered with the arrow keys.
#pragma once

#include <cstdint>
#include <string>

#include "host/image.h"
#include "host/scene_module.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace drive {

class WindowPlayer {
public:
    // Opens a window `scale` times the frame's size. Throws Failure when no
    // display is available.
    WindowPlayer(const SceneModule& module, int scale);
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // Takes the events since the last frame, draws the next frame and shows
    // it. False once the window is closed or Esc is pressed.
    bool Step();

    // The window's pixels as they are shown now.
    Image ReadBack();

    // Writes the current frame as a PNG in the working folder; returns its path.
    std::string SaveFrame() const;

private:
    void Render();

    const SceneModule& module_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Frame frame_{};
    std::uint32_t counter_ = 0;
};

}  // namespace drive
