// Runs a shell command line and collects its exit status and its output
// (standard output and standard error together).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kestrovane::testing {

struct ProcessRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string output;
};

inline ProcessRun run_process(const std::string& command_line) {
    ProcessRun run;
    FILE* pipe = popen((command_line + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace kestrovane::testing
