// The order of the writes, seen through buffers that end early at an unmapped
// page: the call stops at the first write past the end, so every byte before
// that point must already hold the picture. A write made out of order (by the
// code or by the optimiser) leaves a hole there. Every length is tried, so
// every store boundary, at every alignment of the buffer, is a cut once.
#include <gtest/gtest.h>
#include <setjmp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

// Stores are at most 16 bytes, so the one that meets the end may leave up to
// 15 bytes before it unwritten.
constexpr std::size_t WidestStore = 16;

sigjmp_buf stopped_at_end;
void OnWriteFault(int) { siglongjmp(stopped_at_end, 1); }

// Memory whose last page is unmapped; buffers are placed to end at it.
class PageEndingMemory {
public:
    PageEndingMemory() {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = (FrameBytes + page - 1) / page * page + page;
        memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        end_ = static_cast<std::uint8_t*>(memory_) + size_ - page;
        if (memory_ != MAP_FAILED) mprotect(end_, page, PROT_NONE);
    }
    ~PageEndingMemory() {
        if (memory_ != MAP_FAILED) munmap(memory_, size_);
    }
    PageEndingMemory(const PageEndingMemory&) = delete;
    PageEndingMemory& operator=(const PageEndingMemory&) = delete;

    bool Ok() const { return memory_ != MAP_FAILED; }
    std::uint8_t* BufferOf(std::size_t length) const { return end_ - length; }

private:
    std::size_t size_ = 0;
    void* memory_ = MAP_FAILED;
    std::uint8_t* end_ = nullptr;
};

TEST(WriteOrder, EveryCutHoldsThePictureUpToIt) {
    constexpr std::uint32_t frame = 5;
    LoadedScene scene;
    const Picture expected = scene.Draw(frame, 0);  // steering 0 from here on: the same picture every call
    Picture unlike_expected;
    for (std::size_t i = 0; i < FrameBytes; ++i) unlike_expected[i] = static_cast<std::uint8_t>(~expected[i]);

    PageEndingMemory memory;
    ASSERT_TRUE(memory.Ok());
    struct sigaction on_fault {}, before {};
    on_fault.sa_handler = OnWriteFault;
    sigemptyset(&on_fault.sa_mask);
    ASSERT_EQ(sigaction(SIGSEGV, &on_fault, &before), 0);

    std::vector<std::size_t> holed_cuts;
    std::size_t unstopped = 0;
    for (std::size_t length = 1; length < FrameBytes; ++length) {
        std::uint8_t* const buffer = memory.BufferOf(length);
        // Every byte starts unlike its final value, so any byte not yet written shows.
        std::memcpy(buffer, unlike_expected.data(), length);
        if (sigsetjmp(stopped_at_end, 1) == 0) {
            scene.Draw(buffer, frame, 0);
            ++unstopped;  // not reached: the buffer is too short
        }
        const std::size_t surely_written = length >= WidestStore ? length - (WidestStore - 1) : 0;
        if (std::memcmp(buffer, expected.data(), surely_written) != 0) holed_cuts.push_back(length);
    }
    sigaction(SIGSEGV, &before, nullptr);

    EXPECT_EQ(unstopped, 0u);
    EXPECT_TRUE(holed_cuts.empty()) << holed_cuts.size() << " of " << FrameBytes - 1
                                    << " cuts leave bytes unwritten before them, the first at length "
                                    << holed_cuts.front();
}

}  // namespace
}  // namespace scene_test
