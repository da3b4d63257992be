/*
 * Looks a command up by name across the area tables and runs it. Immediate commands run on the
 * calling thread; the rest run as detached tasks on the runtime's workers. Both paths end in
 * answer, which turns the Result into one resolve or one reject on the invocation's responder.
 */
#include "core/router.hpp"

#include <array>
#include <optional>

#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

void answer(const Responder& respond, const Result<json::Value>& result) {
    if (result) {
        respond.resolve(*result);
    } else {
        respond.reject(result.error());
    }
}

// Owns the invocation for as long as the command runs, and answers it once.
Task<void> run_task(const Command* command, Invocation invocation, Services& services) {
    // The Arguments view refers to invocation.args, so the coroutine owns the invocation by value
    // for its whole life.
    Call call{Arguments{invocation.name, invocation.args, invocation.bytes_payload}, services};
    std::optional<Result<json::Value>> result;
    // A std::exception thrown by the command becomes a rejection carrying its what() text. The
    // answer is sent after the try, so the responder is reached on both paths.
    try {
        result.emplace(co_await command->task(call));
    } catch (const std::exception& e) {
        result.emplace(fail(e.what()));
    }
    answer(invocation.respond, *result);
}

}  // namespace

const Command* find_command(std::string_view name) {
    // Tables are searched in this fixed order and the first match wins, so a name listed in two
    // tables runs the earlier one.
    const std::array tables = {mods_folder_commands(), preset_commands(), catalogue_commands(),
                               launch_commands(),      account_commands(), signin_commands()};
    for (const auto& table : tables) {
        for (const Command& command : table) {
            if (command.name == name) return &command;
        }
    }
    return nullptr;
}

bool route(Invocation& invocation, Services& services) {
    const Command* command = find_command(invocation.name);
    if (command == nullptr) return false;
    if (command->runs == Runs::at_once) {
        Call call{Arguments{invocation.name, invocation.args, invocation.bytes_payload}, services};
        answer(invocation.respond, command->at_once(call));
        return true;
    }
    // The invocation is moved into the task here, so once route returns true the caller's copy
    // must not be used again.
    services.runtime.spawn(run_task(command, std::move(invocation), services));
    return true;
}

void dispatch(Invocation invocation, Services& services) {
    // Only on false is the invocation still intact, which is why the rejection can read its name
    // and responder.
    if (!route(invocation, services)) {
        invocation.respond.reject("Command " + invocation.name + " not found");
    }
}

}  // namespace kestrovane
