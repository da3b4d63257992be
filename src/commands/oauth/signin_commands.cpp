// The router's entry for signing in: one task per call.
#include <array>

#include "commands/oauth/microsoft_login.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

Task<Result<json::Value>> run_microsoft_login(Call call) {
    Services& services = call.services;
    co_return to_answer(co_await microsoft_login(services.runtime, services.app, services.http, services.settings));
}

constexpr std::array table = {
    Command{"microsoft_login", Runs::task, run_microsoft_login, nullptr},
};

}  // namespace

std::span<const Command> signin_commands() { return table; }

}  // namespace kestrovane
