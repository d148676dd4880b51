// Frames as an animated GIF that loops forever. Each frame carries its own
// palette of the exact colours it uses, so the GIF is lossless; a frame with
// more than 256 colours cannot be stored that way and is refused.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "host/frame.h"
#include "host/output/output_file.h"

struct GifFileType;

namespace drive {

class GifRecording {
   public:
    // Frames enlarged by `scale`, shown at `fps` frames a second (1 to 50).
    // Nothing is opened here: the target is opened by the first Add, once
    // that frame is drawn and known to fit a GIF, so a module that cannot
    // draw one leaves the target as it was.
    GifRecording(const std::string& path, int scale, int fps);
    // Frames at scale 1 to a stream the caller opened and closes (a player's
    // recording); Finish completes the GIF and flushes it.
    GifRecording(std::FILE* stream, int fps);
    ~GifRecording();
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // frame_number counts from 0 and sets the frame's delay. Throws Failure,
    // naming it, when the frame has over 256 colours.
    void Add(const Frame& frame, unsigned frame_number);
    // Completes the file and puts it in place.
    void Finish();

   private:
    void Open();  // the target, and the GIF's header
    void Check(int gif_status, const char* doing);
    std::string WriteError() const;

    std::string path_;
    std::optional<OutputFile> file_;
    std::FILE* stream_ = nullptr;  // file_'s, or the caller's
    GifFileType* gif_ = nullptr;
    int scale_;
    int fps_;
};

}  // namespace drive
