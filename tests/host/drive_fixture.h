// What the drive tests share: a scratch folder per test, running drive, and
// decoding what it wrote back to frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/run_program.h"
#include "tests/loaded_scene.h"

namespace scene_test {

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static ProgramResult Drive(std::vector<std::string> arguments, const RunOptions& options = {});

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::string> FolderContents() const;  // sorted

    std::filesystem::path folder_;
};

// The frames a fresh module draws for frame counters 0..count-1 and the given steering.
std::vector<Picture> Expected(std::uint32_t count, const std::vector<std::int32_t>& steering);

// A PNG of the frame enlarged by `scale`, checking every block is one colour.
Picture ReadPng(const std::string& path, int scale);

struct Gif {
    std::vector<Picture> frames;
    std::vector<int> delays_cs;
    bool loops = false;
};
Gif ReadGif(const std::string& path, int scale);

std::string ReadFile(const std::string& path);

}  // namespace scene_test
