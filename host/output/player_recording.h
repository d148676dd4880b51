// A recording a player makes while it plays (R in drive window and drive
// play): the frames DrawFrame drew, 160 x 96, one GIF pixel per scene pixel,
// with their true timing. Written as it goes to a hidden temporary file in
// the working folder, so only one frame is ever held; put in place under the
// players' name for recordings (players/recording_name.h), never overwriting
// a file, when it stops or when it holds a minute. Dropped with the
// temporary file if it is never finished, also when a signal ends drive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/frame.h"
#include "host/output/gif_output.h"
#include "host/output/unfinished_file.h"

namespace drive {

class PlayerRecording {
public:
    // Starts a recording at `fps` whose first frame is frame counter
    // `first_frame`. Throws Failure when the folder takes no file.
    PlayerRecording(std::uint32_t first_frame, int fps);
    ~PlayerRecording();
    PlayerRecording(const PlayerRecording&) = delete;
    PlayerRecording& operator=(const PlayerRecording&) = delete;

    // Adds the next frame drawn. True once the recording holds a minute:
    // Finish it then. Throws Failure.
    bool Add(const Frame& frame);
    // Completes the GIF and gives it its name; returns the name. Throws Failure.
    std::string Finish();

private:
    std::unique_ptr<UnfinishedFile> temporary_;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<GifRecording> gif_;
    std::uint32_t first_frame_;
    unsigned frames_ = 0;
    unsigned longest_;
};

// Starts or stops a player's recording and says how it went in `told`
// ("recording", "recorded NAME", or the error): one line, no newline.
// `recording` is empty when none runs.
void ToggleRecording(std::unique_ptr<PlayerRecording>& recording, std::uint32_t next_frame, int fps,
                     std::string& told);

}  // namespace drive
