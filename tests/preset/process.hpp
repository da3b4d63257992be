// Runs a program by its argument vector and collects its exit status and its
// output (standard output, then standard error).
#pragma once

#include <string>
#include <vector>

#include "platform/process.hpp"

namespace kestrovane::testing {

struct ProcessRun {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string output;
};

inline ProcessRun run_process(const std::string& program, const std::vector<std::string>& args) {
    auto ran = platform::run_to_completion(program, args);
    if (!ran) return {-1, ran.error()};
    return {ran->exit_code.value_or(-1), ran->out + ran->err};
}

}  // namespace kestrovane::testing
