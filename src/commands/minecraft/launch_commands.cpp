// The router's entry for starting the game.
#include <array>

#include "commands/minecraft/game_launch.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

// A profileId that cannot be read ends the call with that failure; an absent one reaches
// launch_minecraft as none, so no mod profile is applied.
Task<Result<json::Value>> run_launch_minecraft(Call call) {
    auto profile_id = call.args.optional_text("profileId");
    if (!profile_id) co_return profile_id.failure();
    co_return to_answer(
        co_await launch_minecraft(call.services.runtime, *profile_id, platform::host_launch_facts()));
}

constexpr std::array table = {
    Command{"launch_minecraft", Runs::task, run_launch_minecraft},
};

}  // namespace

std::span<const Command> launch_commands() { return table; }

}  // namespace kestrovane
