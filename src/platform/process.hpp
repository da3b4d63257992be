// Starting other programs: by an argument vector, never through a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace kestrovane::platform {

// Both starts refuse, before anything is started, a program, argument or
// working directory holding a NUL character: the system would cut it short.
inline constexpr std::string_view nul_in_command_line = "A command-line argument holds a NUL character";

struct ProcessOutput {
    // None when the program did not end by exiting (killed by a signal).
    std::optional<int> exit_code;
    std::string out;
    std::string err;
};

// Runs `program` (looked up on the program search path when it holds no
// folder; on Windows that is the system folders and PATH, never the current
// folder nor this program's own) with `args`, standard input closed, and waits for it to end while
// collecting its output. Fails with the OS text when it cannot be started.
Result<ProcessOutput> run_to_completion(const std::string& program, const std::vector<std::string>& args);

// Starts `program` with `args` in `working_dir` and lets it go: it inherits
// this program's environment and standard streams, runs in a session of its
// own (on Windows a console of its own, without a window), is never waited
// for and outlives this program. Fails with the OS text
// when it cannot be started (a missing program or working directory).
Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const std::filesystem::path& working_dir);

}  // namespace kestrovane::platform
