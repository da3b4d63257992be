// Runs the built command harness (kestrovane-invoke) as scripts use it: a real
// process given its arguments as a vector, with this process's environment
// (set it with ScopedEnv first) and the configuration folder ScopedConfigDir
// chose.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrovane::testing {

struct HarnessRun {
    std::optional<int> status;   // none when it did not end by exiting
    std::string output;          // standard output, then standard error, lines ending in LF
};

HarnessRun run_harness(const std::vector<std::string>& args);

}  // namespace kestrovane::testing
