// drive: records the driving scene from the renderer module, and plays it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "host/commands.h"
#include "host/failure.h"
#include "host/html_command.h"
#include "host/image.h"
#include "host/scene_module.h"

namespace {

constexpr std::uint32_t MaxFrames = 1'000'000;

void AddRecordingOptions(CLI::App& command, drive::Recording& recording) {
    command.add_option("--frames", recording.frames, "Number of frames, drawn with frame counters 0 .. N-1")
        ->check(CLI::Range(1u, MaxFrames))
        ->capture_default_str();
    command.add_option("--steer", recording.pattern,
                       "Steering per frame: an integer, a comma-separated list used in turn, or weave")
        ->capture_default_str();
}

int Main(int argc, char** argv) {
    CLI::App app{"Records the driving scene drawn by the renderer module."};
    app.require_subcommand(1);
    std::string module_path;
    app.add_option("--module", module_path, "Renderer module to load (default: the one beside this program)");

    drive::PngCommand png;
    CLI::App* png_app = app.add_subcommand("png", "Draw one frame and write it as a PNG");
    png_app->add_option("FILE", png.path, "Output file")->required();
    png_app->add_option("--frame", png.frame, "Frame counter")->capture_default_str();
    png_app->add_option("--steer", png.steer, "Steering value for the one call")->capture_default_str();
    png_app->add_option("--scale", png.scale, "Enlarge by whole pixels")
        ->check(CLI::Range(1, drive::MaxScale))->capture_default_str();

    drive::GifCommand gif;
    CLI::App* gif_app = app.add_subcommand("gif", "Record frames as an animated, looping GIF");
    gif_app->add_option("FILE", gif.path, "Output file")->required();
    AddRecordingOptions(*gif_app, gif.recording);
    gif_app->add_option("--scale", gif.scale, "Enlarge by whole pixels")
        ->check(CLI::Range(1, drive::MaxScale))->capture_default_str();
    gif_app->add_option("--fps", gif.fps, "Frames per second (GIF timing is in hundredths of a second)")
        ->check(CLI::Range(1, 100))->capture_default_str();

    drive::Recording raw;
    CLI::App* raw_app = app.add_subcommand("raw", "Write frames as raw 24-bit RGB to standard output");
    AddRecordingOptions(*raw_app, raw);

    drive::PlayCommand play;
    CLI::App* play_app = app.add_subcommand(
        "play", "Drive in the terminal (160x48 cells, 24-bit colour): left/right or a/d steer, q or Esc quits");
    play_app->add_option("--fps", play.fps, "Frames per second")->check(CLI::Range(1, 120))->capture_default_str();

    drive::WindowCommand window;
    CLI::App* window_app = app.add_subcommand(
        "window", "Drive in a window: left/right or a/d steer, F12 saves the frame as a PNG, Esc quits");
    window_app->add_option("--fps", window.fps, "Frames per second")->check(CLI::Range(1, 240))->capture_default_str();
    window_app->add_option("--scale", window.scale, "Initial window size in frame pixels")
        ->check(CLI::Range(1, drive::MaxScale))->capture_default_str();

    std::string html_path;
    CLI::App* html_app = app.add_subcommand("html", "Write the page that drives the scene in a browser, as one HTML file");
    html_app->add_option("FILE", html_path, "Output file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "drive: %s\n", e.what());
        return 2;
    }

    if (module_path.empty()) module_path = drive::DefaultModulePath();
    if (*png_app) drive::RunPng(module_path, png);
    if (*gif_app) drive::RunGif(module_path, gif);
    if (*raw_app) drive::RunRaw(module_path, raw);
    if (*play_app) drive::RunPlay(module_path, play);
    if (*window_app) drive::RunWindow(module_path, window);
    if (*html_app) drive::RunHtml(html_path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const drive::Failure& failure) {
        std::fprintf(stderr, "drive: %s\n", failure.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drive: unexpected error: %s\n", error.what());
    }
    return 1;
}
