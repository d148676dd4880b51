/*
 * Streams frames into a GIF in a temporary file and gives it a free name once complete. The
 * constructor creates the file and wraps its descriptor in a stream for the GIF writer; Finish
 * closes that stream before renaming. ToggleRecording starts or finishes depending on whether its
 * pointer is empty.
 */
#include "host/output/player_recording.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "host/failure.h"
#include "players/recording_name.h"

namespace drive {
namespace {

// Hidden, and random so that two players in one folder never meet.
std::string TemporaryName() {
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the closing zero: 37 - 2 = 35, the index of '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Alphabet - 2);
    std::string name = std::string(".") + players::RecordingPrefix;
    for (int i = 0; i < 8; ++i) name += Alphabet[pick(random)];
    return name + players::RecordingSuffix;
}

// Renames `from` to `to` unless `to` exists. Returns errno, or 0.
int RenameNew(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // link() also fails with EEXIST on a taken name, so Finish can try the next one either way.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without RENAME_NOREPLACE: a second name, then the first goes.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

}  // namespace

PlayerRecording::PlayerRecording(std::uint32_t first_frame, int fps)
    : first_frame_(first_frame), longest_(static_cast<unsigned>(players::LongestRecordingSeconds * fps)) {
    for (int attempt = 0; attempt < 100 && (temporary_ == nullptr || !temporary_->Created()); ++attempt) {
        temporary_ = std::make_unique<UnfinishedFile>(TemporaryName());
        if (!temporary_->Created() && temporary_->Error() != EEXIST) break;
    }
    // Asked before TakeDescriptor, after which Created() is false.
    if (!temporary_->Created()) {
        throw Failure("cannot record in this folder: " + std::string(std::strerror(temporary_->Error())));
    }
    stream_ = fdopen(temporary_->TakeDescriptor(), "wb");
    if (stream_ == nullptr) throw Failure("cannot record: " + std::string(std::strerror(errno)));
    gif_ = std::make_unique<GifRecording>(stream_, fps);
}

// The GIF writer goes while its stream is still open; then temporary_ removes the file unless
// Finish kept it.
PlayerRecording::~PlayerRecording() {
    gif_.reset();
    if (stream_ != nullptr) std::fclose(stream_);
}

bool PlayerRecording::Add(const Frame& frame) {
    // Frames count from 0: with a limit of 1800, frame 1799 brings frames_ to 1800 and returns
    // true.
    gif_->Add(frame, frames_++);
    return frames_ >= longest_;
}

std::string PlayerRecording::Finish() {
    gif_->Finish();
    gif_.reset();
    // Closing flushes what is buffered, so a full disk may show only here, before the renaming.
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) throw Failure("cannot write the recording: " + std::string(std::strerror(errno)));
    for (int attempt = 1; attempt <= players::MaxRecordingAttempts; ++attempt) {
        const std::string name = players::RecordingName(first_frame_, attempt);
        const int error = RenameNew(temporary_->Path(), name);
        if (error == EEXIST) continue;  // taken: never overwrite a recording
        if (error != 0) throw Failure("cannot name the recording " + name + ": " + std::strerror(error));
        // The temporary name is gone by now; without this the destructor would still unlink it.
        temporary_->Keep();
        return name;
    }
    throw Failure("cannot name the recording: " + players::RecordingName(first_frame_, 1) + " and the next " +
                  std::to_string(players::MaxRecordingAttempts - 1) + " names are taken");
}

void ToggleRecording(std::unique_ptr<PlayerRecording>& recording, std::uint32_t next_frame, int fps,
                     std::string& told) {
    try {
        if (recording == nullptr) {
            recording = std::make_unique<PlayerRecording>(next_frame, fps);
            told = "recording";
        } else {
            // Moved out first, so the caller's pointer is empty even when Finish throws, and a
            // failed recording is dropped here.
            std::unique_ptr<PlayerRecording> finished = std::move(recording);
            told = "recorded " + finished->Finish();
        }
    } catch (const Failure& failure) {
        told = std::string("drive: ") + failure.what();
    }
}

}  // namespace drive
