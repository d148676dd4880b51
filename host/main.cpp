// drive: records the driving scene from the renderer module, and plays it.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "host/commands.h"
#include "host/failure.h"
#include "host/output/html_command.h"
#include "host/image.h"
#include "host/scene_module.h"
#include "host/standard_descriptors.h"
#include "host/steer_pattern.h"
#include "host/usage_error.h"

namespace {

// Returned when the command line cannot be used; a failure while a command runs ends with 1
// instead, from main.
constexpr int UsageStatus = 2;
// Upper bound of --frames for gif and raw. At 46,080 bytes a frame, the longest raw recording is
// 46.08 billion bytes.
constexpr std::uint32_t MaxFrames = 1'000'000;
// GIF delays are in hundredths of a second, and viewers show delays under
// 2/100 s as 1/10 s: 50 is the highest rate they really play.
constexpr int MaxGifFps = 50;

// Every number is read as decimal: leading zeros are allowed and mean
// nothing (CLI11 alone would read 010 as octal); empty text is an error, and
// so is a number outside low .. high, said in drive's words.
template <typename Number>
CLI::Validator Decimal(Number low, Number high) {
    // The closure rewrites the text in place, and through transform CLI11 then converts the
    // rewritten text. Returning an empty string accepts the value; any other string is the
    // complaint.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            // A minus sign passes here for unsigned types too. from_chars refuses it further down,
            // so --frames -5 is reported as out of range, not as malformed. A lone - has no digits
            // and fails the next test.
            const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
            const bool digits = text.size() > sign &&
                                std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) return "'" + text + "' is not a decimal whole number";
            // With zeros only, the search finds nothing and the minimum falls back to the last
            // index, which keeps one digit. So 007 becomes 7, 000 becomes 0 and -010 becomes -10.
            const std::size_t first = std::min(text.find_first_not_of('0', sign), text.size() - 1);
            text.erase(sign, first - sign);
            Number value{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A number too big for its type shows only in error: from_chars then leaves value at
            // 0, which may lie within the bounds.
            if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
                return text + " is out of range: " + std::to_string(low) + " to " + std::to_string(high);
            }
            return "";
        },
        "", "decimal");
}

// A number option as its help shows it: the value's name, what it means with
// its unit, and its range and default, e.g.
//   --fps R   frames per second (1 to 50, default 30)
template <typename Number>
CLI::Option* AddNumber(CLI::App& command, const std::string& name, const std::string& value_name, Number& value,
                       const std::string& description) {
    // The default shown in the help is read from value now, so the variable must hold it before
    // the option is added. The bounds are the limits of the type, which the help does not list.
    return command.add_option(name, value, description + " (default " + std::to_string(value) + ")")
        ->transform(Decimal(std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()))
        ->option_text(value_name);
}

// For a narrower range, which the help does show, as in "(1 to 32, default 1)" for --scale of png.
// Number is deduced from value, low and high alike, so all three need the same type; hence the 1u
// for --frames.
template <typename Number>
CLI::Option* AddNumber(CLI::App& command, const std::string& name, const std::string& value_name, Number& value,
                       const std::string& description, Number low, Number high) {
    return command
        .add_option(name, value,
                    description + " (" + std::to_string(low) + " to " + std::to_string(high) + ", default " +
                        std::to_string(value) + ")")
        ->transform(Decimal(low, high))
        ->option_text(value_name);
}

// Turns the Failure thrown by Parse into a refusal that CLI11 reports, so a bad pattern ends as a
// usage error with status 2 and does not reach the handlers in main.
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
    AddNumber(command, "--frames", "N", recording.frames, "number of frames, drawn with frame counters 0 .. N-1", 1u,
              MaxFrames);
    // check leaves the text as typed: the parsed pattern is dropped here, and the command receives
    // the string.
    command
        .add_option("--steer", recording.pattern,
                    "steering per frame, in steps of 2 columns: an integer, a list used in turn (1,1,0,-1), "
                    "or weave (default " +
                        recording.pattern + ")")
        ->check(SteeringPattern())
        ->option_text("PATTERN");
}

// The help's parts that CLI11 leaves out: an example, and where to read more.
// The options and commands of app, for UsageError.
drive::CommandShape ShapeOf(const CLI::App& command) {
    drive::CommandShape shape;
    // Only the top-level app has no parent, so the empty name stands for it.
    shape.name = command.get_parent() != nullptr ? command.get_name() : "";
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_positional()) {
            ++shape.positionals;
            continue;
        }
        drive::OptionShape option_shape;
        // CLI11 keeps names without their dashes; they are put back to match what is typed, so
        // -h,--help gives --help and then -h.
        for (const std::string& name : option->get_lnames()) option_shape.names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) option_shape.names.push_back("-" + name);
        option_shape.takes_value = option->get_type_size_max() > 0;
        option_shape.value_text = option->get_option_text();
        shape.options.push_back(std::move(option_shape));
    }
    return shape;
}

drive::CommandLineShape CommandLineShapeOf(const CLI::App& app) {
    drive::CommandLineShape shape{ShapeOf(app), {}};
    // A filter that accepts everything yields all defined commands. Without an argument,
    // get_subcommands returns only those found on the command line.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        shape.commands.push_back(ShapeOf(*command));
    }
    return shape;
}

std::string Example(const std::string& lines) { return "Example:\n" + lines + "\nSee drive(1) for more."; }

// Declares the options, parses, then runs the chosen command. Options are bound by reference to
// the locals declared beside them, so parse fills those directly, and they must outlive it.
int Main(int argc, char** argv) {
    CLI::App app{"drive - record the driving scene drawn by the renderer module, and play it", "drive"};
    app.get_formatter()->column_width(24);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.require_subcommand(1);
    // Set before the commands are added: each command takes it over.
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", std::string("drive ") + DRIVE_VERSION, "show the version and exit");
    std::string module_path;
    // An empty path is refused because an empty module_path later means that no --module was
    // given, and would silently select the default.
    app.add_option("--module", module_path,
                   "renderer module, given before the command (default: libscene.so.1 of this installation)")
        ->option_text("PATH")
        ->check(CLI::Validator(
            [](const std::string& path) { return path.empty() ? std::string("an empty path names no module") : ""; },
            ""));
    app.footer("drive COMMAND --help shows a command's options.\n\n"
               "Environment:\n"
               "  COLORTERM, TERM       play: 24-bit colour where COLORTERM is truecolor or 24bit, else 256\n"
               "                        colours where TERM names them (xterm-256color), else 16\n"
               "  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER\n"
               "                        window: the display, or an SDL video driver by name\n\n" +
               Example("  drive gif drive.gif --frames 120 --steer weave --scale 4\n"
                       "  drive --module ./libscene.so png frame.png --frame 5"));

    drive::PngCommand png;
    CLI::App* png_app = app.add_subcommand("png", "draw one frame and write it as a PNG");
    // The single space replaces the type and REQUIRED note that CLI11 would print after FILE; an
    // empty text would count as not set.
    png_app->add_option("FILE", png.path, "output file; - for standard output")->required()->option_text(" ");
    AddNumber(*png_app, "--frame", "F", png.frame, "frame counter for the one call");
    AddNumber(*png_app, "--steer", "S", png.steer, "steering for the one call, in steps of 2 columns");
    AddNumber(*png_app, "--scale", "K", png.scale, "enlarge by K whole pixels", 1, drive::MaxScale);
    png_app->footer(Example("  drive png frame.png --frame 5 --steer -3 --scale 4"));

    drive::GifCommand gif;
    CLI::App* gif_app = app.add_subcommand("gif", "record frames as an animated, looping GIF");
    gif_app->add_option("FILE", gif.path, "output file; - for standard output")->required()->option_text(" ");
    AddRecordingOptions(*gif_app, gif.recording);
    AddNumber(*gif_app, "--scale", "K", gif.scale, "enlarge by K whole pixels", 1, drive::MaxScale);
    AddNumber(*gif_app, "--fps", "R", gif.fps,
              "frames per second, shown in whole hundredths of a second", 1,
              MaxGifFps);
    gif_app->footer(Example("  drive gif drive.gif --frames 120 --steer weave --scale 4"));

    drive::Recording raw;
    CLI::App* raw_app =
        app.add_subcommand("raw", "write frames as raw RGB, 46,080 bytes each, to standard output");
    AddRecordingOptions(*raw_app, raw);
    raw_app->footer(Example(
        "  drive raw --frames 300 --steer weave |\n"
        "    ffmpeg -f rawvideo -pixel_format rgb24 -video_size 160x96 -framerate 30 -i - \\\n"
        "           -pix_fmt yuv420p drive.mp4"));

    drive::PlayCommand play;
    CLI::App* play_app = app.add_subcommand(
        "play",
        "drive in the terminal, in 24-bit, 256 or 16 colours as the terminal shows them: left/right or a/d steer, "
        "Space or P pauses, R records a GIF, q or Esc quits");
    AddNumber(*play_app, "--fps", "R", play.fps, "frames per second", 1, 120);
    play_app->footer(Example("  drive play --fps 60"));

    drive::WindowCommand window;
    CLI::App* window_app = app.add_subcommand(
        "window",
        "drive in a window: left/right, a/d or a game controller steer, Space or P pauses, R records a GIF, F11 "
        "fills the screen, F12 saves the frame as a PNG, H or F1 shows the keys, Esc quits");
    AddNumber(*window_app, "--fps", "R", window.fps, "frames per second", 1, 240);
    AddNumber(*window_app, "--scale", "K", window.scale, "first window size, in screen pixels per frame pixel", 1,
              drive::MaxScale);
    window_app->footer(Example("  drive window --scale 6"));

    CLI::App* keys_app = app.add_subcommand("keys", "list the keys of drive play, drive window, drive.exe and the page");

    std::string html_path;
    CLI::App* html_app =
        app.add_subcommand("html", "write the page that drives the scene in a browser, as one HTML file");
    html_app->add_option("FILE", html_path, "output file; - for standard output")->required()->option_text(" ");
    html_app->footer(Example("  drive html drive.html"));

    // The empty filter selects every command added so far, so this has to follow the last
    // add_subcommand.
    for (CLI::App* command : app.get_subcommands({})) command->group("Commands");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success derives from ParseError, so its handler must come first, or --help would be
        // treated as a usage error.
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        // CLI11's own words name its internals ("1 required INT missing") and
        // list extra words in reverse: drive says what was wrong itself.
        const std::string problem = drive::UsageError(CommandLineShapeOf(app), argc, argv);
        // drive's own wording goes first. If it has none and no command was recognised, the whole
        // help goes to standard error.
        if (!problem.empty()) {
            std::fprintf(stderr, "drive: %s\n", problem.c_str());
        } else if (app.get_subcommands().empty()) {
            std::fputs(app.help().c_str(), stderr);
        } else {
            // A value refused by its option's check, which words it: "--fps: 60 is out of range: 1 to 50".
            std::fprintf(stderr, "drive: %s\n", e.what());
        }
        return UsageStatus;
    }

    // Looked up only for the commands that load it: drive html needs none.
    if (*keys_app) {
        drive::RunKeys();
        return 0;
    }
    if (module_path.empty() && !*html_app) module_path = drive::DefaultModulePath();
    // A command tests true when the command line named it, and require_subcommand(1) lets exactly
    // one through. If its Run call throws, the exception passes on to main.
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
    // Done before anything opens a file: POSIX gives out the lowest free descriptor, so with
    // standard output closed an output file could get number 1 and receive printed text as well.
    drive::FillClosedStandardDescriptors();
    // A reader that goes away ends drive as it ends cat: quietly, by SIGPIPE,
    // even when the caller left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    // Catching here makes the stack unwind, so an uncommitted AtomicFile removes its temporary
    // file. Failure comes before std::exception, its base, which would otherwise report it as
    // unexpected.
    try {
        return Main(argc, argv);
    } catch (const drive::Failure& failure) {
        std::fprintf(stderr, "drive: %s\n", failure.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drive: unexpected error: %s\n", error.what());
    }
    return 1;
}
