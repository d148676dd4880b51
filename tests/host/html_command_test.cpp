// `drive html`: writes exactly the self-contained page the build made, in one
// piece, and bad input ends with one line, a conventional status and no file.
// That the page runs from file:// is tested in Chromium (tests/web).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

using HtmlCommandTest = DriveTest;

TEST_F(HtmlCommandTest, WritesTheBuiltPageReplacingAnOldFile) {
    const fs::path target = folder_ / "drive.html";
    { std::ofstream(target) << std::string(100000, 'x'); }  // longer than the page: no old tail may remain
    const ProgramResult result = Drive({"html", target.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(target.string()), ReadFile(SCENE_SINGLE_PAGE_PATH));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"drive.html"});
}

TEST_F(HtmlCommandTest, BadInputFailsWithOneLineAndLeavesWhatWasThere) {
    { std::ofstream(folder_ / "plain-file") << "x"; }
    fs::create_directory(folder_ / "a-folder");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"html"}, 2, "html needs the output FILE"},
        {{"html", (folder_ / "missing" / "drive.html").string()}, 1, "does not exist"},
        {{"html", (folder_ / "plain-file" / "drive.html").string()}, 1, "Not a directory"},
        {{"html", (folder_ / "a-folder").string()}, 1, "cannot write"},
        {{"html", "a.html", "b.html"}, 2, "unexpected argument 'b.html'"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Drive(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_EQ(result.err.rfind("drive: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << "expected '" << c.message << "' in: " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"a-folder", "plain-file"})) << c.message;
        EXPECT_TRUE(fs::is_empty(folder_ / "a-folder")) << c.message;
    }
}

}  // namespace
}  // namespace scene_test
