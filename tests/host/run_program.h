// Runs a program and collects what it did: how it ended, standard output and
// standard error.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace scene_test {

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it did not exit
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

enum class Stdout { Capture, Closed };

struct RunOptions {
    Stdout stdout_mode = Stdout::Capture;
    // Called once the program has started, while it runs.
    std::function<void(pid_t)> while_running;
    // Killed (SIGKILL) when it runs longer.
    std::chrono::milliseconds time_limit{60'000};
};

inline RunOptions Within(std::chrono::milliseconds time_limit, std::function<void(pid_t)> while_running = {}) {
    RunOptions options;
    options.time_limit = time_limit;
    options.while_running = std::move(while_running);
    return options;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const RunOptions& options = {});

}  // namespace scene_test
