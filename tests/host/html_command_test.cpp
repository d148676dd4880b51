// `drive html`: writes exactly the self-contained page the build made, in one
// piece, and bad input ends with one line, a conventional status and no file.
// That the page runs from file:// is tested in Chromium (tests/web).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/run_program.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HtmlCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/drive-html-test-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(HtmlCommandTest, WritesTheBuiltPageReplacingAnOldFile) {
    const fs::path target = folder_ / "drive.html";
    { std::ofstream(target) << std::string(100000, 'x'); }  // longer than the page: no old tail may remain
    const ProgramResult result = RunProgram({DRIVE_PATH, "html", target.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Contents(target), Contents(SCENE_SINGLE_PAGE_PATH));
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
        std::vector<std::string> command{DRIVE_PATH};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result = RunProgram(command);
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
