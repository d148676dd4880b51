/*
 * Runs the program in a forked child whose standard output and standard error go to two files in a
 * fresh temporary folder. The parent calls the caller's hook, polls until the child ends or is
 * killed for overrunning its limit, then reads both files and removes the folder. Files, unlike
 * pipes, cannot fill up and block the child while nobody reads.
 */
#include "tests/host/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace scene_test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments, const RunOptions& options) {
    char scratch[] = "/tmp/run-program-XXXXXX";
    if (mkdtemp(scratch) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string out_path = std::string(scratch) + "/out";
    const std::string err_path = std::string(scratch) + "/err";

    const pid_t child = fork();
    if (child == 0) {
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        dup2(out, STDOUT_FILENO);
        // The file is still created, so ReadAll finds it and the result's out is empty.
        if (options.stdout_mode == Stdout::Closed) close(STDOUT_FILENO);
        close(err);
        close(out);
        // As a shell's foreground job: default actions, whatever we inherited.
        for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) std::signal(signal_number, SIG_DFL);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit keeps the child from running the parent's exit
        // handlers or flushing its copied stdio buffers.
        _exit(127);
    }
    if (options.while_running) options.while_running(child);
    int wait_status = 0;
    // The clock starts after while_running returns, so time spent in the hook does not count.
    const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
    while (waitpid(child, &wait_status, WNOHANG) == 0) {
        // The loop goes on after the kill until waitpid reaps the child, so a timeout is reported
        // as status -1 and signal SIGKILL.
        if (std::chrono::steady_clock::now() > deadline) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ProgramResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    result.out = ReadAll(out_path);
    result.err = ReadAll(err_path);
    std::filesystem::remove_all(scratch);
    return result;
}

}  // namespace scene_test
