// drive.exe's recording (R): the frames drawn, 160 x 96, with their true
// timing, written as they come to a hidden temporary file beside the viewer
// and given the players' name for recordings (players/recording_name.h) on
// stop, or after a minute, never replacing a file. Dropped with its
// temporary file if it is never finished.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace viewer {

class GifRecording {
public:
    GifRecording() = default;
    ~GifRecording();
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    bool Running() const { return file_ != INVALID_HANDLE_VALUE; }
    // Starts a recording in folder whose first frame has counter
    // first_frame; false and the reason when it cannot.
    bool Start(const std::wstring& folder, std::uint32_t first_frame, int fps, std::wstring& failure);
    // Adds the next frame drawn (RGB, 160 x 96). False and the reason when
    // it cannot be written: the recording is dropped.
    bool Add(const std::uint8_t* rgb, std::wstring& failure);
    // Whether it holds a minute: stop it then.
    bool Full() const;
    // Completes the file and names it; returns the name, or an empty
    // string and the reason.
    std::wstring Finish(std::wstring& failure);

private:
    bool Write(const void* bytes, std::size_t count, std::wstring& failure);
    void Drop();

    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring folder_;
    std::wstring temporary_;
    std::uint32_t first_frame_ = 0;
    std::uint32_t frames_ = 0;
    int fps_ = 30;
};

}  // namespace viewer
