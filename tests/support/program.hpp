// Runs a program as a script would: by its argument vector, with this
// process's environment (set it with ScopedEnv first) and the configuration
// folder ScopedConfigDir chose.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrovane::testing {

struct ProgramRun {
    std::optional<int> status;   // none when it did not end by exiting
    std::string output;          // standard output, then standard error, lines ending in LF
};

// Throws when the program cannot be started.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args);

// The built command harness (kestrovane-invoke).
ProgramRun run_harness(const std::vector<std::string>& args);

}  // namespace kestrovane::testing
