/*
 * Draws a bar on standard error, redrawing it in place. Done limits how often it draws and marks
 * the line as used in bar_shown; ClearBar, reached from the destructor or the signal cleanup,
 * wipes the line only if that flag is set.
 */
#include "host/progress.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "host/terminal/terminal_session.h"

namespace drive {
namespace {

constexpr auto Moment = std::chrono::milliseconds(400);
constexpr auto Redraw = std::chrono::milliseconds(100);
constexpr int BarWidth = 40;
constexpr char ClearLine[] = "\r\033[K";

volatile std::sig_atomic_t bar_shown = 0;

void ClearBar() {
    if (bar_shown == 0) return;
    bar_shown = 0;
    // This can run in a signal handler, where write is allowed and stdio is not.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, ClearLine, sizeof ClearLine - 1);
}

}  // namespace

Progress::Progress(unsigned total)
    : total_(total),
      enabled_(isatty(STDERR_FILENO) != 0 && TerminalTakesEscapes(std::getenv("TERM"))),
      clear_on_signal_(ClearBar) {}

Progress::~Progress() { ClearBar(); }

void Progress::Done(unsigned count) {
    if (!enabled_ || total_ == 0) return;
    const auto now = Clock::now();
    if (now - start_ < Moment || now - last_draw_ < Redraw) return;
    last_draw_ = now;
    // Widened so the product cannot overflow: 30 of 120 frames give 30 * 40 / 120 = 10 cells.
    const auto filled = static_cast<int>(static_cast<unsigned long long>(count) * BarWidth / total_);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BarWidth - filled), '.');
    bar_shown = 1;
    std::fprintf(stderr, "\r[%s] %u/%u frames", bar.c_str(), count, total_);
    std::fflush(stderr);
}

}  // namespace drive
