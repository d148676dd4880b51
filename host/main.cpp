// drive: records the driving scene from the renderer module, and plays it.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>

#include "host/commands.h"
#include "host/failure.h"
#include "host/html_command.h"
#include "host/image.h"
#include "host/scene_module.h"
#include "host/steer_pattern.h"

namespace {

constexpr int UsageStatus = 2;
constexpr std::uint32_t MaxFrames = 1'000'000;
// GIF delays are in hundredths of a second, and viewers show delays under
// 2/100 s as 1/10 s: 50 is the highest rate they really play.
constexpr int MaxGifFps = 50;

// Every number is read as decimal: leading zeros are allowed and mean
// nothing (CLI11 alone would read 010 as octal); empty text is an error.
CLI::Validator Decimal() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
            const bool digits = text.size() > sign &&
                                std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) return "'" + text + "' is not a decimal whole number";
            const std::size_t first = std::min(text.find_first_not_of('0', sign), text.size() - 1);
            text.erase(sign, first - sign);
            return "";
        },
        "", "decimal");
}

template <typename Number>
CLI::Option* AddNumber(CLI::App& command, const std::string& name, Number& value, const std::string& description) {
    return command.add_option(name, value, description)->transform(Decimal())->capture_default_str();
}

CLI::Validator SteeringPattern() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                drive::SteerPattern::Parse(text);
            } catch (const drive::Failure& failure) {
                return failure.what();
            }
            return "";
        },
        "", "pattern");
}

void AddRecordingOptions(CLI::App& command, drive::Recording& recording) {
    AddNumber(command, "--frames", recording.frames, "Number of frames, drawn with frame counters 0 .. N-1")
        ->check(CLI::Range(1u, MaxFrames));
    command.add_option("--steer", recording.pattern,
                       "Steering per frame: an integer, a comma-separated list used in turn, or weave")
        ->check(SteeringPattern())
        ->capture_default_str();
}

// The first word that is not an option or an option's value: what the user
// meant as the command.
std::string CommandWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--module") {
            ++i;
        } else if (argument.empty() || argument[0] != '-') {
            return argument;
        }
    }
    return "";
}

int Main(int argc, char** argv) {
    CLI::App app{"Records the driving scene drawn by the renderer module, and plays it.", "drive"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("drive ") + DRIVE_VERSION);
    std::string module_path;
    app.add_option("--module", module_path, "Renderer module to load (default: the one beside this program)")
        ->check(CLI::Validator(
            [](const std::string& path) { return path.empty() ? std::string("an empty path names no module") : ""; },
            "PATH"));

    drive::PngCommand png;
    CLI::App* png_app = app.add_subcommand("png", "Draw one frame and write it as a PNG (- for standard output)");
    png_app->add_option("FILE", png.path, "Output file")->required();
    AddNumber(*png_app, "--frame", png.frame, "Frame counter");
    AddNumber(*png_app, "--steer", png.steer, "Steering value for the one call");
    AddNumber(*png_app, "--scale", png.scale, "Enlarge by whole pixels")->check(CLI::Range(1, drive::MaxScale));

    drive::GifCommand gif;
    CLI::App* gif_app =
        app.add_subcommand("gif", "Record frames as an animated, looping GIF (- for standard output)");
    gif_app->add_option("FILE", gif.path, "Output file")->required();
    AddRecordingOptions(*gif_app, gif.recording);
    AddNumber(*gif_app, "--scale", gif.scale, "Enlarge by whole pixels")->check(CLI::Range(1, drive::MaxScale));
    AddNumber(*gif_app, "--fps", gif.fps, "Frames per second, up to 50 (GIF timing is in hundredths of a second)")
        ->check(CLI::Range(1, MaxGifFps));

    drive::Recording raw;
    CLI::App* raw_app = app.add_subcommand("raw", "Write frames as raw 24-bit RGB to standard output");
    AddRecordingOptions(*raw_app, raw);

    drive::PlayCommand play;
    CLI::App* play_app = app.add_subcommand(
        "play", "Drive in the terminal (24-bit colour): left/right or a/d steer, q or Esc quits");
    AddNumber(*play_app, "--fps", play.fps, "Frames per second")->check(CLI::Range(1, 120));

    drive::WindowCommand window;
    CLI::App* window_app = app.add_subcommand(
        "window", "Drive in a window: left/right or a/d steer, F12 saves the frame as a PNG, Esc quits");
    AddNumber(*window_app, "--fps", window.fps, "Frames per second")->check(CLI::Range(1, 240));
    AddNumber(*window_app, "--scale", window.scale, "Initial window size in frame pixels")
        ->check(CLI::Range(1, drive::MaxScale));

    std::string html_path;
    CLI::App* html_app = app.add_subcommand(
        "html", "Write the page that drives the scene in a browser, as one HTML file (- for standard output)");
    html_app->add_option("FILE", html_path, "Output file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        if (app.get_subcommands().empty()) {
            const std::string word = CommandWord(argc, argv);
            if (word.empty()) {
                std::fputs(app.help().c_str(), stderr);
            } else {
                std::fprintf(stderr, "drive: unknown command '%s'; drive --help lists them\n", word.c_str());
            }
        } else {
            std::fprintf(stderr, "drive: %s\n", e.what());
        }
        return UsageStatus;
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
    // A reader that goes away ends drive as it ends cat: quietly, by SIGPIPE,
    // even when the caller left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    try {
        return Main(argc, argv);
    } catch (const drive::Failure& failure) {
        std::fprintf(stderr, "drive: %s\n", failure.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drive: unexpected error: %s\n", error.what());
    }
    return 1;
}
