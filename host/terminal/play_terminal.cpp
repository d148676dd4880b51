// drive play: the scene in the terminal, steered with the keyboard.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "host/commands.h"
#include "host/failure.h"
#include "players/frame_pacer.h"
#include "host/terminal/key_input.h"
#include "host/terminal/scale_down.h"
#include "host/scene_module.h"
#include "host/terminal/terminal_picture.h"
#include "host/terminal/terminal_session.h"

namespace drive {
namespace {

using players::FramePacer;
using Clock = FramePacer::Clock;

// How long an Esc waits for the rest of a sequence before it counts alone.
constexpr auto EscWait = std::chrono::milliseconds(40);
// A terminal that does not tell its size is taken to be the classic one.
constexpr int UsualColumns = 80;
constexpr int UsualLines = 24;
constexpr char InputGone[] = "the terminal on standard input hung up; no keys can be read";

int Milliseconds(Clock::duration duration) {
    return static_cast<int>(std::max<long long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(duration).count()));
}

// Keys pressed until `deadline` (those waiting, when it has passed); returns
// early when one of them quits.
KeyPresses KeysUntil(KeyReader& reader, Clock::time_point deadline) {
    KeyPresses total;
    const auto add = [&total](const KeyPresses& keys) {
        total.steer += keys.steer;
        total.quit = total.quit || keys.quit;
        total.suspend = total.suspend || keys.suspend;
    };
    // Once at least, also when the frame is already late: a slow terminal
    // drops frames, never keys.
    for (bool first = true; !total.quit; first = false) {
        const auto left = deadline - Clock::now();
        if (!first && left <= Clock::duration::zero() && !reader.Holding()) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, reader.Holding() ? Milliseconds(EscWait) : Milliseconds(left));
        if (ready == 0 && reader.Holding()) add(reader.Flush());
        if (ready <= 0) continue;  // the deadline, or a signal
        // Gone for good: no key could ever quit, and polling on would spin.
        if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw Failure(InputGone);
        char bytes[256];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) add(reader.Feed(std::string_view(bytes, static_cast<std::size_t>(count))));
        // Readable yet nothing read is the end of the input (raw mode has no end-of-file key).
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) throw Failure(InputGone);
    }
    return total;
}

}  // namespace

void RunPlay(const std::string& module_path, const PlayCommand& command) {
    const SceneModule module(module_path);
    TerminalSession session;
    KeyReader reader;
    FramePacer pacer(command.fps);
    Frame frame{};
    std::uint32_t counter = 0;
    int steer = 0;
    TerminalScreen screen(ColorDepthFor(std::getenv("COLORTERM"), std::getenv("TERM")));
    while (true) {
        int columns = 0;
        int lines = 0;
        session.Size(columns, lines);
        if (columns == 0 || lines == 0) {
            columns = UsualColumns;
            lines = UsualLines;
        }
        if (TerminalSession::TakeRedraw()) screen.Forget();  // the screen was left while stopped
        int width = 0;
        int height = 0;
        FitTerminal(columns, lines, width, height);
        module.Draw(frame, counter++, steer);
        session.WriteFrame(screen.Draw(ScaleDown(frame, width, height), columns, lines));
        pacer.Next();
        const KeyPresses keys = KeysUntil(reader, pacer.Due());
        if (keys.quit) return;
        if (keys.suspend) TerminalSession::Suspend();
        steer = keys.steer > 0 ? 1 : keys.steer < 0 ? -1 : 0;
    }
}

}  // namespace drive
