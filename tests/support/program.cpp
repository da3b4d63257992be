/*
 * Runs a program to completion through the platform layer and answers its exit status with
 * standard output and standard error joined, CR LF turned into LF.
 */
#include "support/program.hpp"

#include <stdexcept>

#include "platform/process.hpp"

namespace kestrovane::testing {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args) {
    auto ran = platform::run_to_completion(program, args);
    if (!ran) throw std::runtime_error("could not start " + program + ": " + ran.error());
    // Programs write text: Windows ends its lines with CR LF.
    std::string output;
    // A CR is dropped only when an LF follows it directly, so a lone CR stays.
    for (char c : ran->out + ran->err) {
        if (c == '\n' && !output.empty() && output.back() == '\r') output.pop_back();
        output += c;
    }
    return ProgramRun{ran->exit_code, output};
}

// KESTROVANE_INVOKE holds the built harness's path, set at compile time.
ProgramRun run_harness(const std::vector<std::string>& args) { return run_program(KESTROVANE_INVOKE, args); }

}  // namespace kestrovane::testing
