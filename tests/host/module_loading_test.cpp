// Which renderer drive loads, and when: a module that cannot be loaded or
// cannot draw leaves the target as it was, and the default module is never
// looked for in the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct BadModule {
    std::string module;
    std::string message;  // part of the one-line error
};

std::vector<BadModule> BadModules() {
    return {{"/nonexistent.so", "cannot load module '/nonexistent.so'"}, {NOT_A_RENDERER_PATH, "has no DrawFrame"}};
}

void ExpectOneLineError(const ProgramResult& result, const std::string& message) {
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << "expected '" << message << "' in: " << result.err;
    EXPECT_EQ(result.err.rfind("drive: ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// Another user's file that anyone may write, in a sticky folder: drive may
// write it only in place, and a bad module must not have truncated it.
TEST_F(DriveTest, ABadModuleLeavesAFileWrittenInPlaceAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
    // Copied where that user can reach them (the build tree may be under /root).
    fs::copy_file(DRIVE_PATH, Path("drive"));
    fs::copy_file(NOT_A_RENDERER_PATH, Path("not-a-renderer.so"));
    fs::permissions(Path("drive"), fs::perms(0755));
    fs::permissions(Path("not-a-renderer.so"), fs::perms(0755));
    const std::string target = Path("g");
    const BadModule bad_modules[] = {{"/nonexistent.so", "cannot load module '/nonexistent.so'"},
                                     {Path("not-a-renderer.so"), "has no DrawFrame"}};
    for (const std::string command : {"png", "gif"}) {
        for (const auto& [module, message] : bad_modules) {
            SCOPED_TRACE(command + " with " + module);
            std::ofstream(target) << "kept";
            fs::permissions(target, fs::perms(0666));
            const ProgramResult result =
                RunProgram({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", Path("drive"),
                            "--module", module, command, target},
                           Within(20s));
            ExpectOneLineError(result, message);
            EXPECT_EQ(ReadFile(target), "kept");
            EXPECT_EQ(FolderContents(), (std::vector<std::string>{"drive", "g", "not-a-renderer.so"}));
        }
    }
}

// A log that drive's output is appended to: a module that fails, or draws
// a first frame a GIF cannot hold, adds nothing to it.
TEST_F(DriveTest, ABadModuleAddsNothingToALog) {
    std::vector<std::pair<std::vector<std::string>, BadModule>> cases;
    for (const BadModule& bad : BadModules()) {
        for (std::vector<std::string> command :
             {std::vector<std::string>{"png", "/dev/stdout"}, {"gif", "/dev/stdout"}, {"raw"}}) {
            cases.push_back({command, bad});
        }
    }
    cases.push_back({{"gif", "/dev/stdout"}, {NOISY_MODULE_PATH, "frame 0 has 15360 colours"}});
    for (const auto& [command, bad] : cases) {
        SCOPED_TRACE(command[0] + " with " + bad.module);
        const std::string log = Path("log");
        fs::remove(log);
        std::vector<std::string> arguments = {
            "/bin/sh", "-c", "(echo before; \"$@\"; echo after) >> \"$0\"", log, DRIVE_PATH, "--module", bad.module};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const ProgramResult result = RunProgram(arguments, Within(20s));
        EXPECT_EQ(result.status, 0) << "the shell goes on to echo after";
        EXPECT_NE(result.err.find(bad.message), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(log), "before\nafter\n");
    }
}

// Without /proc, drive cannot ask the kernel where it lies. Run from a
// folder holding a library with the renderer's file name, it must not load
// that library: by an absolute path it still finds its own, by a relative
// one it cannot tell where it lies and says so.
TEST_F(DriveTest, WithoutProcTheDefaultModuleIsNeverTakenFromTheWorkingFolder) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime in drive needs /proc itself";
#endif
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount over /proc";
    if (RunProgram({"/usr/bin/unshare", "--mount", "/bin/true"}, Within(20s)).status != 0) {
        GTEST_SKIP() << "unshare --mount is not allowed here";
    }
    fs::copy_file(PLANTED_MODULE_PATH, Path("libscene.so.1"));
    const std::string marker = Path("planted-library-ran");
    const Picture frame = LoadedScene().Draw(0, 0);
    const struct {
        std::string drive;  // as it is started, from the planting folder
        int status;
    } cases[] = {{DRIVE_PATH, 0}, {fs::relative(DRIVE_PATH, folder_).string(), 1}};
    for (const auto& [drive, status] : cases) {
        SCOPED_TRACE(drive);
        const ProgramResult result =
            RunProgram({"/usr/bin/unshare", "--mount", "/bin/sh", "-c",
                        "mount -t tmpfs none /proc && cd \"$0\" && exec \"$1\" png out.png", folder_.string(), drive},
                       Within(20s));
        EXPECT_FALSE(fs::exists(marker)) << "the planted library was loaded";
        fs::remove(marker);
        EXPECT_EQ(result.status, status) << result.err;
        if (status == 0) {
            EXPECT_EQ(ReadPng(Path("out.png"), 1), frame) << "drawn by the build's own renderer";
            fs::remove(Path("out.png"));
        } else {
            ExpectOneLineError(result, "--module");
            EXPECT_FALSE(fs::exists(Path("out.png")));
        }
    }
    // drive html loads no module, so it needs none wherever drive lies.
    const ProgramResult page = RunProgram({"/usr/bin/unshare", "--mount", "/bin/sh", "-c",
                                           "mount -t tmpfs none /proc && cd \"$0\" && exec \"$1\" html page.html",
                                           folder_.string(), cases[1].drive},
                                          Within(20s));
    EXPECT_EQ(page.status, 0) << page.err;
}

}  // namespace
}  // namespace scene_test
