/*
 * Writes a recording to disk as it is made. Start opens a hidden temporary file and writes the GIF
 * header, Add appends one encoded frame per call, and Finish writes the trailer, closes the file
 * and renames it. The open handle in file_ is what marks a recording as running: call Start only
 * when there is none, Add and Finish only while there is one. A failed write deletes the file
 * through Drop.
 */
#include "viewer/gif_recording.h"

#include "players/recording_name.h"
#include "scene/scene.h"
#include "viewer/gif_encoder.h"
#include "viewer/scene_module.h"

namespace viewer {
namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

GifRecording::~GifRecording() { Drop(); }

void GifRecording::Drop() {
    // The destructor also comes here after Finish; the finished file is then left alone, as file_
    // no longer holds a handle.
    if (file_ == INVALID_HANDLE_VALUE) return;
    // The file was opened without sharing, so it must be closed before it can be deleted.
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileW(temporary_.c_str());
}

bool GifRecording::Start(const std::wstring& folder, std::uint32_t first_frame, int fps, std::wstring& failure) {
    folder_ = folder;
    first_frame_ = first_frame;
    frames_ = 0;
    fps_ = fps;
    // Hidden, under a name no other recording has now (the tick count and process id).
    for (unsigned attempt = 0; attempt < 100 && file_ == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_ = folder + L"\\." + Wide(players::RecordingPrefix) + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(GetTickCount() + attempt) + Wide(players::RecordingSuffix);
        file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        // A name already taken is tried again with the next number; other errors end the loop.
        if (file_ == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file_ == INVALID_HANDLE_VALUE) {
        failure = L"cannot record in " + folder + L": " + SystemMessage(GetLastError());
        return false;
    }
    const Bytes start = GifStart(FrameWidth, FrameHeight);
    return Write(start.data(), start.size(), failure);
}

bool GifRecording::Write(const void* bytes, std::size_t count, std::wstring& failure) {
    DWORD written = 0;
    if (WriteFile(file_, bytes, static_cast<DWORD>(count), &written, nullptr) && written == count) return true;
    failure = L"cannot write the recording: " + SystemMessage(GetLastError());
    Drop();
    return false;
}

bool GifRecording::Add(const std::uint8_t* rgb, std::wstring& failure) {
    // frames_ is still the number of this frame, counted from 0, as GifDelay needs it.
    const Bytes frame = GifFrame(rgb, FrameWidth, FrameHeight, GifDelay(frames_, fps_));
    if (frame.empty()) {
        failure = L"a frame has more than 256 colours: no GIF holds it exactly";
        Drop();
        return false;
    }
    ++frames_;
    return Write(frame.data(), frame.size(), failure);
}

bool GifRecording::Full() const {
    // At 30 frames a second a minute is 1800 frames.
    return frames_ >= static_cast<std::uint32_t>(players::LongestRecordingSeconds * fps_);
}

std::wstring GifRecording::Finish(std::wstring& failure) {
    const Bytes end = GifEnd();
    // Write has already dropped the recording when it fails.
    if (!Write(end.data(), end.size(), failure)) return L"";
    // From here on Drop does nothing, so the failures below delete the file themselves.
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    SetFileAttributesW(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (int attempt = 1; attempt <= players::MaxRecordingAttempts; ++attempt) {
        const std::wstring name = Wide(players::RecordingName(first_frame_, attempt));
        // Without MOVEFILE_REPLACE_EXISTING the rename fails on a taken name.
        if (MoveFileExW(temporary_.c_str(), (folder_ + L"\\" + name).c_str(), MOVEFILE_WRITE_THROUGH)) return name;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            DeleteFileW(temporary_.c_str());
            failure = L"cannot name the recording " + name + L": " + SystemMessage(error);
            return L"";
        }
    }
    DeleteFileW(temporary_.c_str());
    failure = L"cannot name the recording " + Wide(players::RecordingName(first_frame_, 1)) + L": it and the next " +
              std::to_wstring(players::MaxRecordingAttempts - 1) + L" names are taken";
    return L"";
}

}  // namespace viewer
