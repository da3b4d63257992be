#include "support/harness.hpp"

#include <stdexcept>

#include "platform/process.hpp"

namespace kestrovane::testing {

HarnessRun run_harness(const std::vector<std::string>& args) {
    auto ran = platform::run_to_completion(KESTROVANE_INVOKE, args);
    if (!ran) throw std::runtime_error("could not start " KESTROVANE_INVOKE ": " + ran.error());
    // The harness writes text: Windows ends its lines with CR LF.
    std::string output;
    for (char c : ran->out + ran->err) {
        if (c == '\n' && !output.empty() && output.back() == '\r') output.pop_back();
        output += c;
    }
    return HarnessRun{ran->exit_code, output};
}

}  // namespace kestrovane::testing
