// The router's entries for the game mods folder commands.
#include <array>

#include "commands/minecraft/mods_folder.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

// Runs at once inside the task, since `detect_minecraft_dir` does no awaiting; its Result becomes
// the answer through `to_answer`.
Task<Result<json::Value>> run_detect_minecraft_dir(Call) { co_return to_answer(detect_minecraft_dir()); }

Task<Result<json::Value>> run_detect_fabric_dir(Call call) {
    co_return to_answer(co_await detect_fabric_dir(call.services.runtime));
}

Task<Result<json::Value>> run_open_minecraft_dir(Call) { co_return to_answer(open_minecraft_dir()); }

Task<Result<json::Value>> run_list_installed_mods(Call call) {
    co_return to_answer(co_await list_installed_mods(call.services.runtime));
}

Task<Result<json::Value>> run_install_mod(Call call) {
    // Both arguments are read together; if either is missing or not text, the command fails before
    // anything is copied.
    auto args = call.args.read(required("sourcePath"), required("modFilename"));
    if (!args) co_return args.failure();
    auto& [source, name] = *args;
    co_return to_answer(co_await install_mod(call.services.runtime, std::move(source), std::move(name)));
}

Task<Result<json::Value>> run_uninstall_mod(Call call) {
    // Only "modFilename" is read; the name is checked inside `uninstall_mod`, not here.
    auto name = call.args.required_text("modFilename");
    if (!name) co_return name.failure();
    co_return to_answer(co_await uninstall_mod(call.services.runtime, std::move(*name)));
}

Task<Result<json::Value>> run_toggle_mod(Call call) {
    auto name = call.args.required_text("modFilename");
    if (!name) co_return name.failure();
    co_return to_answer(co_await toggle_mod(call.services.runtime, std::move(*name)));
}

// Each entry pairs a front-end command name with its runner; every one is run as a task, including
// the two that never await.
constexpr std::array table = {
    Command{"detect_minecraft_dir", Runs::task, run_detect_minecraft_dir},
    Command{"detect_fabric_dir", Runs::task, run_detect_fabric_dir},
    Command{"list_installed_mods", Runs::task, run_list_installed_mods},
    Command{"install_mod", Runs::task, run_install_mod},
    Command{"uninstall_mod", Runs::task, run_uninstall_mod},
    Command{"toggle_mod", Runs::task, run_toggle_mod},
    Command{"open_minecraft_dir", Runs::task, run_open_minecraft_dir},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const Command> mods_folder_commands() { return table; }

}  // namespace kestrovane
