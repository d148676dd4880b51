#include "host/progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace drive {
namespace {

constexpr auto Moment = std::chrono::milliseconds(400);
constexpr auto Redraw = std::chrono::milliseconds(100);
constexpr int BarWidth = 40;

}  // namespace

Progress::Progress(unsigned total) : total_(total), enabled_(isatty(STDERR_FILENO) != 0) {}

Progress::~Progress() {
    if (shown_) std::fputs("\r\033[K", stderr);
}

void Progress::Done(unsigned count) {
    if (!enabled_ || total_ == 0) return;
    const auto now = Clock::now();
    if (now - start_ < Moment || now - last_draw_ < Redraw) return;
    last_draw_ = now;
    shown_ = true;
    const auto filled = static_cast<int>(static_cast<unsigned long long>(count) * BarWidth / total_);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BarWidth - filled), '.');
    std::fprintf(stderr, "\r[%s] %u/%u frames", bar.c_str(), count, total_);
    std::fflush(stderr);
}

}  // namespace drive
