// drive play: the scene in the terminal, steered with the keyboard.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "host/commands.h"
#include "host/failure.h"
#include "host/key_input.h"
#include "host/scene_module.h"
#include "host/terminal_picture.h"
#include "host/terminal_session.h"

namespace drive {
namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw Failure(WithErrno("cannot write to the terminal"));
        done += static_cast<std::size_t>(written);
    }
}

// Keys pressed until `deadline`; returns early when one of them quits.
KeyPresses KeysUntil(Clock::time_point deadline) {
    KeyPresses total;
    while (!total.quit && !TerminalSession::Interrupted()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(left)) <= 0) continue;
        char bytes[256];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) continue;
        const KeyPresses keys = ParseKeys(std::string_view(bytes, static_cast<std::size_t>(count)));
        total.steer += keys.steer;
        total.quit = total.quit || keys.quit;
    }
    total.quit = total.quit || TerminalSession::Interrupted();
    return total;
}

}  // namespace

void RunPlay(const std::string& module_path, const PlayCommand& command) {
    const SceneModule module(module_path);
    TerminalSession session;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / command.fps);
    Frame frame{};
    std::uint32_t counter = 0;
    int steer = 0;
    int shown_columns = 0;
    int shown_lines = 0;
    for (auto deadline = Clock::now();; deadline += period) {
        int columns = 0;
        int lines = 0;
        session.Size(columns, lines);
        if (columns < TerminalColumns || lines < TerminalLines) {
            // Too small to show every pixel: say so and wait for it to grow.
            if (columns != shown_columns || lines != shown_lines) {
                WriteAll("\x1b[0m\x1b[2J\x1b[H" + std::string("terminal is ") + std::to_string(columns) + "x" +
                         std::to_string(lines) + "; drive play needs " + std::to_string(TerminalColumns) + "x" +
                         std::to_string(TerminalLines) + ": enlarge it, or press q to quit");
            }
        } else {
            if (shown_columns < TerminalColumns || shown_lines < TerminalLines) WriteAll("\x1b[2J");
            module.Draw(frame, counter++, steer);
            WriteAll(TerminalPicture(frame));
        }
        shown_columns = columns;
        shown_lines = lines;
        const KeyPresses keys = KeysUntil(deadline + period);
        if (keys.quit) return;
        steer = keys.steer > 0 ? 1 : keys.steer < 0 ? -1 : 0;
        if (Clock::now() > deadline + 2 * period) deadline = Clock::now() - period;  // fell behind: don't rush
    }
}

}  // namespace drive
