// drive play: the scene in the terminal, steered with the keyboard.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <string>

#include "host/commands.h"
#include "host/failure.h"
#include "host/fatal_signals.h"
#include "host/frame_pacer.h"
#include "host/key_input.h"
#include "host/scale_down.h"
#include "host/scene_module.h"
#include "host/terminal_picture.h"
#include "host/terminal_session.h"

namespace drive {
namespace {

using Clock = FramePacer::Clock;

// How long an Esc waits for the rest of a sequence before it counts alone.
constexpr auto EscWait = std::chrono::milliseconds(40);
// A terminal that does not tell its size is taken to be the classic one.
constexpr int UsualColumns = 80;
constexpr int UsualLines = 24;

void WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw Failure(WithErrno("cannot write to the terminal"));
        done += static_cast<std::size_t>(written);
    }
}

// A frame goes out whole: the signals whose handlers write to the terminal
// (leaving or retaking its screen) wait until it has, so no escape sequence
// is ever cut in half, and none is finished after the terminal changed.
void WriteFrame(const std::string& frame) {
    static constexpr int TerminalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT};
    const SignalsHeldBack held_back(TerminalSignals);
    WriteAll(frame);
}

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
        char bytes[256];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) add(reader.Feed(std::string_view(bytes, static_cast<std::size_t>(count))));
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
        WriteFrame(screen.Draw(ScaleDown(frame, width, height), columns, lines));
        pacer.Next();
        const KeyPresses keys = KeysUntil(reader, pacer.Due());
        if (keys.quit) return;
        if (keys.suspend) TerminalSession::Suspend();
        steer = keys.steer > 0 ? 1 : keys.steer < 0 ? -1 : 0;
    }
}

}  // namespace drive
