// drive window: the scene in a desktop window (SDL2), scaled by whole pixels
// and letterboxed, steered with the arrow keys or a game controller (d-pad or
// left stick), in a window or full screen (F11). Its keys are the players'
// table's (players/keys.h): it also pauses, records GIFs and shows the keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/image.h"
#include "host/output/player_recording.h"
#include "host/scene_module.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;

namespace drive {

class WindowPlayer {
public:
    // Opens a window `scale` times the frame's size. Throws Failure when there
    // is no display: SDL's stand-in drivers (offscreen, dummy) count only
    // when chosen with SDL_VIDEODRIVER.
    // Recordings are timed at `fps`.
    WindowPlayer(const SceneModule& module, int scale, int fps = 30);

    // Takes the events since the last frame (controllers plugged in or out
    // among them), draws the next frame and shows it; while paused, shows the
    // last one again and the frame counter holds. False once the window is
    // closed or Esc is pressed.
    bool Step();

    // Ends a recording that is running, putting it in place.
    void StopRecording();

    bool Paused() const { return paused_; }
    bool Recording() const { return recording_ != nullptr; }
    // The frame counter the next frame is drawn with.
    std::uint32_t NextFrame() const { return counter_; }

    // Whether the window fills the screen (F11 switches).
    bool FullScreen() const;

    // The window's pixels as they are shown now.
    Image ReadBack();

    // Writes the current frame as a PNG in the working folder under a name
    // not taken yet (drive-frame-N.png, else drive-frame-N-2.png, ...);
    // returns that name. Throws Failure.
    std::string SaveFrame() const;

private:
    struct Video {  // SDL's video and game controller subsystems, for the player's lifetime
        Video();
        ~Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
    };
    struct Destroy {
        void operator()(SDL_Window* window) const;
        void operator()(SDL_Renderer* renderer) const;
        void operator()(SDL_Texture* texture) const;
        void operator()(_SDL_GameController* controller) const;
    };
    using Controller = std::unique_ptr<_SDL_GameController, Destroy>;

    void Render();
    void SaveAndTell() const;  // SaveFrame, and a line saying how it went
    void ToggleRecording();
    void ShowKeys() const;
    bool Held(int action) const;  // a key of that players::Action is held
    void ToggleFullScreen();
    void Plugged(int device_index);
    void Unplugged(std::int32_t instance_id);
    int ControllerSteer() const;

    const SceneModule& module_;
    Video video_;
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<SDL_Renderer, Destroy> renderer_;
    std::unique_ptr<SDL_Texture, Destroy> texture_;
    std::vector<Controller> controllers_;  // every game controller plugged in
    bool covering_ = false;        // full screen by covering the display, for want of a window manager
    struct { int x, y, w, h; } before_full_screen_{};  // where the window was, to go back to
    Frame frame_{};
    std::uint32_t counter_ = 0;
    int fps_;
    bool paused_ = false;
    std::unique_ptr<PlayerRecording> recording_;  // while recording
};

}  // namespace drive
