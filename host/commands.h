// What each drive command does, once its arguments are parsed and checked.
#pragma once

#include <cstdint>
#include <string>

#include "host/steer_pattern.h"

namespace drive {

struct PngCommand {
    std::string path;
    std::uint32_t frame = 0;
    std::int32_t steer = 0;
    int scale = 1;
};

struct Recording {
    std::uint32_t frames = 96;
    std::string pattern = "0";
};

struct GifCommand {
    std::string path;
    Recording recording;
    int scale = 1;
    int fps = 30;
};

struct PlayCommand {
    int fps = 30;
};

struct WindowCommand {
    int fps = 30;
    int scale = 4;
};

// Each runs on a freshly loaded module, so the same arguments give the same bytes.
void RunPng(const std::string& module_path, const PngCommand& command);
void RunGif(const std::string& module_path, const GifCommand& command);
void RunRaw(const std::string& module_path, const Recording& recording);
void RunPlay(const std::string& module_path, const PlayCommand& command);
void RunWindow(const std::string& module_path, const WindowCommand& command);
// Lists the players' keys on standard output.
void RunKeys();

}  // namespace drive
