// The router's entries for the preset mod.
#include <array>

#include "commands/preset/preset_mod.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

// Awaits the install and turns its display name into a JSON string answer, or passes its failure
// on unchanged.
Task<Result<json::Value>> run_install_preset_mod(Call call) {
    co_return to_answer(co_await install_preset_mod(call.services.runtime, call.services.app));
}

// The call carries nothing this check needs, so it is ignored.
Task<Result<json::Value>> run_is_preset_installed(Call) { co_return to_answer(is_preset_installed()); }

Task<Result<json::Value>> run_check_preset_health(Call) {
    auto health = check_preset_health();
    // A failure to locate the folders is returned as it is; otherwise the three flags become one
    // JSON object.
    if (!health) co_return health.failure();
    co_return json::write(to_json(*health));
}

constexpr std::array table = {
    Command{"install_preset_mod", Runs::task, run_install_preset_mod},
    Command{"is_preset_installed", Runs::task, run_is_preset_installed},
    Command{"check_preset_health", Runs::task, run_check_preset_health},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Command> preset_commands() { return table; }

}  // namespace kestrovane
