#include "host/frame_pacer.h"

namespace drive {

FramePacer::FramePacer(int fps, Clock::time_point start)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps), due_(start) {}

void FramePacer::Next(Clock::time_point now) {
    due_ += period_;
    if (now > due_) due_ = now;  // behind: the next frame now, the missed ones never
}

}  // namespace drive
