// Runs a program and collects what it did: exit status, standard output and
// standard error.
#pragma once

#include <string>
#include <vector>

namespace scene_test {

struct ProgramResult {
    int status = -1;  // exit status, or -1 when killed by a signal
    std::string out;
    std::string err;
};

enum class Stdout { Capture, Closed };

ProgramResult RunProgram(const std::vector<std::string>& arguments, Stdout stdout_mode = Stdout::Capture);

}  // namespace scene_test
