/*
 * Assembles and starts the game's Java process from the game folder. launch_minecraft runs the
 * steps in a fixed order: game folder, Java, the Fabric launch from resolve_fabric_launch, the
 * optional mod profile switch on the blocking pool, the natives folder, then the command line. The
 * natives folder found here feeds both the unzip step and -Djava.library.path. build_game_command
 * turns every path into command-line text, so one unusable path stops the launch before any
 * process starts.
 */
#include "commands/minecraft/game_launch.hpp"

#include "commands/minecraft/java_lookup.hpp"
#include "commands/minecraft/launcher_account.hpp"
#include "commands/minecraft/libraries.hpp"
#include "commands/minecraft/profile_switch.hpp"
#include "commands/oauth/stored_account.hpp"
#include "platform/command_line_path.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// Whether `folder` can be listed and holds an entry whose name satisfies
// `match`; entries that cannot be read are passed over.
template <class Match>
bool holds_entry(const fs::path& folder, Match match) {
    bool found = false;
    bool listed = platform::for_each_readable_entry(folder, [&](const std::string& raw) {
        found = match(platform::to_valid_utf8(raw));
        // Returning false stops the listing at the first match, and `found` then stays true.
        return !found;
    });
    return listed && found;
}

// Takes the first subfolder of `bin`, in listing order, that holds a name with ".so" anywhere in
// it, so "libfoo.so.1" counts; files lying directly in `bin` and unreadable entries are passed
// over.
std::optional<fs::path> bin_natives_folder(const fs::path& bin) {
    if (!platform::exists(bin)) return std::nullopt;
    std::optional<fs::path> chosen;
    platform::for_each_readable_entry(bin, [&](const std::string& raw) {
        fs::path entry = bin / platform::path_from_utf8(raw);
        auto status = platform::file_status(entry);
        if (!status || !status->is_directory) return true;
        if (holds_entry(entry, [](const std::string& name) { return name.find(".so") != std::string::npos; })) {
            chosen = std::move(entry);
            return false;
        }
        return true;
    });
    return chosen;
}

}  // namespace

fs::path find_natives_dir(const fs::path& mc_dir) {
    const fs::path versions = mc_dir / "versions";
    std::optional<fs::path> loader;
    platform::for_each_readable_entry(versions, [&](const std::string& raw) {
        // Stops at the first match in listing order; the entry is not checked to be a folder.
        if (!platform::to_valid_utf8(raw).starts_with("fabric-loader-")) return true;
        loader = versions / platform::path_from_utf8(raw);
        return false;
    });
    return loader ? *loader / "natives" : mc_dir / "natives";
}

void prepare_natives(const fs::path& natives_dir, const std::vector<fs::path>& classpath,
                     const platform::LaunchFacts& facts) {
    if (!platform::exists(natives_dir)) {
        // A failure to create is ignored: the check below then finds no ".so", and the unzip runs
        // regardless.
        auto ignored = platform::create_dir_all(natives_dir);
        (void)ignored;
    }
    // Unpacked before: repeat launches skip the unzip runs.
    if (holds_entry(natives_dir, [](const std::string& name) { return name.ends_with(".so"); })) return;
    extract_natives(classpath, natives_dir, facts);
}

std::vector<fs::path> library_path_list(const fs::path& mc_dir, const fs::path& natives_dir) {
    std::vector<fs::path> list;
    if (auto bin = bin_natives_folder(mc_dir / "bin")) list.push_back(std::move(*bin));
    // Java searches these folders in this order, so a library in the bin folder is found before
    // one of the same name in the natives folder.
    list.push_back(natives_dir);
    if (fs::path mods = platform::game_mods_dir(mc_dir); platform::exists(mods)) list.push_back(std::move(mods));
    return list;
}

std::vector<std::string> account_arguments(const fs::path& mc_dir) {
    // The stored account wins over the official launcher's; these items can carry an access token,
    // so they must not be logged.
    if (auto stored = load_profile()) {
        return {"--username",    std::move(stored->username),
                "--uuid",        std::move(stored->uuid),
                "--accessToken", std::move(stored->access_token),
                "--userType",    "msa",
                "--versionType", "release"};
    }
    auto launcher = get_minecraft_auth(mc_dir);
    if (!launcher) return {};
    std::vector<std::string> items = {"--username", std::move(launcher->name), "--uuid", std::move(launcher->id)};
    // Without a token the game gets only the name and uuid, with no --userType or --versionType.
    if (launcher->access_token) {
        items.insert(items.end(), {"--accessToken", std::move(*launcher->access_token), "--userType", "msa",
                                   "--versionType", "release"});
    }
    return items;
}

Result<std::string> join_paths(const std::vector<fs::path>& paths, std::string_view separator) {
    std::string text;
    // An empty list gives an empty string; the first path that cannot become command-line text
    // ends the join with its failure.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto item = platform::command_line_path(paths[i]);
        if (!item) return item;
        if (i > 0) text += separator;
        text += *item;
    }
    return text;
}

Result<GameCommand> build_game_command(const LaunchInputs& inputs, const FabricLaunch& launch,
                                       const platform::LaunchFacts& facts) {
    GameCommand command{inputs.java, {}, inputs.mc_dir};
    auto& args = command.args;
    // The first path that cannot be handed to Java fails the whole command.
    Result<void> failed;
    if (auto program = platform::command_line_program(inputs.java)) {
        command.program = std::move(*program);
    } else {
        failed = program.failure();
    }
    // One item: `prefix` and the text of a path, or of a list of them.
    auto add = [&](std::string prefix, const Result<std::string>& text) {
        if (!text) {
            // Only the first failure is kept: once `failed` holds one, later ones are dropped,
            // while the remaining items are still built.
            if (failed) failed = text.failure();
            return;
        }
        args.push_back(std::move(prefix) + *text);
    };
    // Options of the Java launcher first; everything after the main class goes to the game.
    if (fs::path agent = platform::game_mods_dir(inputs.mc_dir) / engine_agent_jar; platform::exists(agent)) {
        add("-javaagent:", platform::command_line_path(agent));
    }
    add("-Djava.library.path=", join_paths(inputs.library_path, facts.path_list_separator));
    args.push_back("-cp");
    add("", join_paths(launch.classpath, facts.path_list_separator));
    args.push_back(launch.main_class);
    args.insert(args.end(), inputs.account.begin(), inputs.account.end());
    args.push_back("--gameDir");
    add("", platform::command_line_path(inputs.mc_dir));
    if (fs::path assets = inputs.mc_dir / "assets"; platform::exists(assets)) {
        args.push_back("--assetsDir");
        add("", platform::command_line_path(assets));
    }
    if (launch.asset_index) {
        args.push_back("--assetIndex");
        // The asset index is an id, not a path, so it goes in unchanged.
        args.push_back(*launch.asset_index);
    }
    // Checked only at the end, so the returned failure names the first unusable path, with Java's
    // own ahead of every argument path.
    if (!failed) return failed.failure();
    return command;
}

Task<Result<std::string>> launch_minecraft(Runtime& runtime, const std::optional<std::string>& profile_id,
                                           const platform::LaunchFacts& facts) {
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    const fs::path mc_dir = std::move(*mc);

    // Java is looked up before any version file is read, so a missing Java is reported first.
    auto java = find_java(facts.java_fallbacks);
    if (!java) co_return java.failure();

    auto launch = co_await resolve_fabric_launch(runtime, mc_dir, facts.os_name);
    if (!launch) co_return launch.failure();

    if (profile_id) {
        // keep_list is computed when the lambda is built; only apply_profile runs on the blocking
        // pool. The switch comes before the command is built, so a later failure leaves the mods
        // folder already switched.
        auto switch_mods = [mods = platform::game_mods_dir(mc_dir), keep = keep_list(*profile_id)] {
            return apply_profile(mods, keep);
        };
        auto switched = co_await runtime.run_blocking(std::move(switch_mods));
        if (!switched) co_return switched.failure();
    }

    const fs::path natives_dir = find_natives_dir(mc_dir);
    // Unpacks the native jars of the resolved classpath into the same folder that
    // library_path_list below lists.
    prepare_natives(natives_dir, launch->classpath, facts);

    LaunchInputs inputs{std::move(*java), mc_dir, library_path_list(mc_dir, natives_dir), account_arguments(mc_dir)};
    // A path Java could not be handed fails the launch as a failed start
    // does: before anything runs.
    auto command = build_game_command(inputs, *launch, facts);
    if (!command) co_return fail("Failed to launch Minecraft: " + command.error());
    // The success text follows a successful start; nothing here waits for the game.
    if (auto started = platform::start_detached(command->program, command->args, command->working_dir); !started) {
        co_return fail("Failed to launch Minecraft: " + started.error());
    }
    co_return std::string("Minecraft launched successfully");
}

}  // namespace kestrovane
