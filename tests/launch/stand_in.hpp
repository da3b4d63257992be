// The stand-in programs built beside the test program (stand_ins/), put in
// place of the programs the launch runs, and the records they leave.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "support/file_wait.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"

namespace kestrovane::testing {

// A program's file name on this system.
inline std::string program_name(std::string_view name) {
    return std::string(name) + (on_windows() ? ".exe" : "");
}

// A stand-in built beside the test program: "stand-in-program" or "stand-in-output".
inline std::filesystem::path stand_in(std::string_view name) {
    auto dir = platform::executable_dir();
    if (!dir) throw std::runtime_error("cannot find the test program's folder: " + dir.error());
    return *dir / program_name(name);
}

// Puts stand-in-program into `folder` under the name `as` (a program name
// without the system's suffix) and answers its path.
inline std::filesystem::path install_stand_in(const std::filesystem::path& folder, std::string_view as) {
    std::filesystem::path target = folder / program_name(as);
    auto copied = platform::create_dir_all(folder);
    if (copied) copied = platform::copy_file_atomically(stand_in("stand-in-program"), target);
    if (!copied) throw std::runtime_error("cannot install the stand-in " + std::string(as) + ": " + copied.error());
    return target;
}

// One run of stand-in-program.
struct StandInRun {
    std::string working_dir;
    std::vector<std::string> args;
    bool operator==(const StandInRun&) const = default;
};

inline void PrintTo(const StandInRun& run, std::ostream* out) {
    *out << "{in " << run.working_dir << ":";
    for (const std::string& arg : run.args) *out << " [" << arg << "]";
    *out << "}";
}

// The whole records of a record file; none when there is no file.
inline std::vector<StandInRun> stand_in_runs(const std::filesystem::path& file) {
    std::vector<StandInRun> runs;
    if (!platform::exists(file)) return runs;
    const std::string text = read_file(file);
    std::size_t at = 0;
    auto field = [&](std::string& into) {
        std::size_t end = text.find('\0', at);
        if (end == std::string::npos) return false;
        into = text.substr(at, end - at);
        at = end + 1;
        return true;
    };
    for (std::string count; field(count);) {
        StandInRun run;
        run.args.resize(std::stoul(count) - 1);
        if (!field(run.working_dir)) break;
        bool whole = true;
        for (std::string& arg : run.args) whole = whole && field(arg);
        if (!whole) break;
        runs.push_back(std::move(run));
    }
    return runs;
}

// For programs that were started and let go: waits for `count` records and
// answers those there are by then.
inline std::vector<StandInRun> wait_for_stand_in_runs(const std::filesystem::path& file, std::size_t count = 1) {
    wait_until([&] { return stand_in_runs(file).size() >= count; });
    return stand_in_runs(file);
}

// The environment that tells stand-in-program what to do, for one scope.
struct StandInBehaviour {
    explicit StandInBehaviour(const std::filesystem::path& record, const char* output = nullptr,
                              const char* status = nullptr)
        : record_env("KESTROVANE_STAND_IN_RECORD", record), output_env("KESTROVANE_STAND_IN_OUTPUT", output),
          status_env("KESTROVANE_STAND_IN_STATUS", status) {}
    ScopedEnv record_env;
    ScopedEnv output_env;
    ScopedEnv status_env;
};

// A stand-in `which` first on the program search path that names a Java
// that does not exist under `folder`: a launch runs every step up to starting
// the game, and then fails.
struct WhichNamesNoJava {
    explicit WhichNamesNoJava(const std::filesystem::path& folder)
        : bin(folder / "bin"), output(platform::path_text(folder / "no/java") + "\n"), path_env("PATH", bin),
          behaviour(folder / "runs", output.c_str()) {
        install_stand_in(bin, "which");
    }
    std::filesystem::path bin;
    std::string output;
    ScopedEnv path_env;
    StandInBehaviour behaviour;
};

}  // namespace kestrovane::testing
