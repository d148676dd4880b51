// A recording that something other than drive ends part-way: a signal that
// ends programs by default, or a module that calls exit. Either way no
// temporary file is left; a signal still ends drive by that signal, and an
// exit is reported as a failure, never as success.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <thread>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

class EndingMidRecordingTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        // SIGTRAP and SIGQUIT dump core by default: none in the folder.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
    }
};

TEST_F(EndingMidRecordingTest, ASignalOutsideTheUsualOnesRemovesTheTemporaryFile) {
    for (const int signal_number : {SIGPWR, SIGTRAP, SIGSTKFLT, SIGIO, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        RunOptions options;
        options.while_running = [&](pid_t drive) {
            // Mid-recording: the temporary file is there.
            while (FolderContents().empty()) std::this_thread::yield();
            kill(drive, signal_number);
        };
        const ProgramResult result = Drive({"gif", Path("big.gif"), "--frames", "1000000", "--scale", "8"}, options);
        EXPECT_EQ(result.signal, signal_number) << "status " << result.status << ": " << result.err;
        EXPECT_EQ(FolderContents(), std::vector<std::string>{});
    }
}

TEST_F(EndingMidRecordingTest, AModuleThatCallsExitFailsWithOneLineAndLeavesNoFile) {
    struct Case {
        std::vector<std::string> arguments;
    };
    // The module ends the program on its third frame.
    const Case cases[] = {
        {{"gif", Path("out.gif"), "--frames", "10"}},
        {{"raw", "--frames", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        std::vector<std::string> arguments = {"--module", EXITING_MODULE_PATH};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result = Drive(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("drive: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("exit"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(FolderContents(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace scene_test
