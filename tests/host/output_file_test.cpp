// The temporary file beside a target, when its name is already taken by
// another run writing beside the same target: that run's file is never
// touched, and ours is still removed however this run ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/output/output_file.h"

namespace {

namespace fs = std::filesystem;

// The first name asked for is the other run's; later ones are free.
int names_given = 0;
std::string TakenThenFree(const std::string&) { return names_given++ == 0 ? ".taken" : ".ours"; }

std::set<std::string> Contents(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(OutputFile, ATakenTemporaryNameIsNeverRemovedAndOursStillIs) {
    for (const bool by_signal : {false, true}) {
        SCOPED_TRACE(by_signal ? "ended by a signal" : "given up without committing");
        char pattern[] = "/tmp/output-file-test-XXXXXX";
        const fs::path folder = mkdtemp(pattern);
        std::ofstream(folder / ".taken") << "another run's";
        const pid_t child = fork();
        if (child == 0) {
            names_given = 0;
            drive::SetTemporaryNamer(TakenThenFree);
            {
                drive::OutputFile output((folder / "target.png").string());
                std::fputs("half", output.Stream());
                if (!fs::exists(folder / ".ours")) _exit(3);
                if (by_signal) raise(SIGTERM);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (by_signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_EQ(Contents(folder), std::set<std::string>{".taken"}) << "the other run's file stays, ours is gone";
        std::ifstream taken(folder / ".taken");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "another run's");
        fs::remove_all(folder);
    }
}

}  // namespace
