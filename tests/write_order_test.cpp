// The order of the writes, seen through a buffer that ends early at an
// unmapped page: the call stops at the first write past the end, so every
// byte before that point must already hold the picture. Any write made out
// of order (by the code or by the optimiser) leaves a hole there.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "scene/planned_row.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

// Sanitized builds keep plain stores for the checker, and catch the fault themselves.
constexpr bool Sanitized = SCENE_SANITIZED;

// Stores are at most 16 bytes, so the one that hits the end may leave up to
// 15 bytes before it unwritten.
constexpr std::size_t WidestStore = 16;

TEST(WriteOrder, BufferEndingEarlyHoldsThePictureUpToItsEnd) {
    if (Sanitized) GTEST_SKIP() << "needs the unsanitized build";
    constexpr std::uint32_t frame = 5;
    LoadedScene reference;
    const Picture expected = reference.Draw(frame, 0);
    LoadedScene scene;  // never draws in this process, so each child starts from a fresh car position

    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const std::size_t length : {17u, 479u, 4801u, 23047u, 46079u}) {
        SCOPED_TRACE(length);
        const std::size_t mapped = (length + page - 1) / page * page + page;
        void* const memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        auto* const guard = static_cast<std::uint8_t*>(memory) + mapped - page;
        ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
        std::uint8_t* const buffer = guard - length;
        std::memset(buffer, 0xA5, length);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGSEGV, SIG_DFL);
            scene.Draw(buffer, frame, 0);
            _exit(0);  // not reached: the buffer is too short
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
        const std::size_t written = length - (WidestStore - 1);
        EXPECT_EQ(std::memcmp(buffer, expected.data(), written), 0);
        munmap(memory, mapped);
    }
}

}  // namespace
}  // namespace scene_test
