// The router's entries for the stored account. Both answer at once, on the
// thread that delivers the invocation.
#include <array>

#include "commands/oauth/stored_account.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

Result<json::Value> run_get_mc_profile(Call) { return get_mc_profile(); }

Result<json::Value> run_logout_mc_profile(Call) { return to_answer(logout_mc_profile()); }

constexpr std::array table = {
    Command{"get_mc_profile", Runs::at_once, nullptr, run_get_mc_profile},
    Command{"logout_mc_profile", Runs::at_once, nullptr, run_logout_mc_profile},
};

}  // namespace

std::span<const Command> account_commands() { return table; }

}  // namespace kestrovane
