#include "host/output/unfinished_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace drive {
namespace {

// What the signal handler removes: copies it can read without allocating. A
// player may save a frame while it records, so two files may be unfinished.
constexpr int Slots = 2;
char signal_removal_path[Slots][4096];
volatile std::sig_atomic_t signal_removal_armed[Slots] = {};

void RemoveOnSignal() {
    for (int slot = 0; slot < Slots; ++slot) {
        if (signal_removal_armed[slot] != 0) unlink(signal_removal_path[slot]);
    }
}

}  // namespace

UnfinishedFile::UnfinishedFile(std::string path) : path_(std::move(path)), removal_on_signal_(RemoveOnSignal) {
    while (slot_ < Slots && signal_removal_armed[slot_] != 0) ++slot_;
    if (slot_ == Slots) throw std::logic_error("at most two unfinished files at a time");
    if (path_.size() >= sizeof signal_removal_path[slot_]) {
        error_ = ENAMETOOLONG;
        return;
    }
    std::memcpy(signal_removal_path[slot_], path_.c_str(), path_.size() + 1);
    // Created and armed with signals held back: no moment has a file nobody
    // would remove, and a name someone else took (EEXIST) is never removed.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    error_ = descriptor_ < 0 ? errno : 0;
    if (descriptor_ >= 0) signal_removal_armed[slot_] = 1;
    armed_ = descriptor_ >= 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

UnfinishedFile::~UnfinishedFile() {
    if (descriptor_ >= 0) close(descriptor_);
    // Created by this object and not kept. One that failed to create its
    // file (the name was taken) removes nothing, whatever others armed.
    if (armed_) {
        signal_removal_armed[slot_] = 0;
        unlink(path_.c_str());
    }
}

int UnfinishedFile::TakeDescriptor() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

void UnfinishedFile::Keep() {
    if (!armed_) return;
    signal_removal_armed[slot_] = 0;
    armed_ = false;
}

}  // namespace drive
