#pragma once
// A program run on its own by a benchmark: its wall time and its peak resident memory, the figures
// set beside a peer program's.

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmora::benchrun {

struct RunCost {
    double seconds = -1.0; // negative when the program failed
    double peakMb = 0.0;
};

// Runs `argv` as a program of its own with `env` added, its output thrown away: its wall time and
// maximum resident size. The child counts what it shares with this process until it starts the
// program, so this process gives back its freed memory first.
inline RunCost runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    malloc_trim(0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    RunCost cost;
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.peakMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return cost;
}

} // namespace kelmora::benchrun
