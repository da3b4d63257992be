// Starting the game through the Fabric loader: each step of a launch is one
// function here, composed in `launch_minecraft`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "commands/minecraft/fabric_launch.hpp"
#include "core/runtime.hpp"
#include "platform/launch_facts.hpp"

namespace kestrovane {

inline constexpr std::string_view engine_agent_jar = "kestrovane-v1.jar";

// `natives` in the first "fabric-loader-" entry of `versions`, in listing
// order; else the game directory's own `natives`.
std::filesystem::path find_natives_dir(const std::filesystem::path& mc_dir);

// Creates the natives folder if needed and unpacks the native-library jars of
// the classpath into it unless it already holds a ".so" file.
void prepare_natives(const std::filesystem::path& natives_dir, const std::vector<std::filesystem::path>& classpath,
                     const platform::LaunchFacts& facts);

// The folders of -Djava.library.path: a `bin` subfolder with a ".so" in it,
// the natives folder, and the game mods folder when it exists.
std::vector<std::filesystem::path> library_path_list(const std::filesystem::path& mc_dir,
                                                     const std::filesystem::path& natives_dir);

// The account items for the game: the stored account, else the official
// launcher's, else none.
std::vector<std::string> account_arguments(const std::filesystem::path& mc_dir);

struct GameCommand {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path working_dir;
};

struct LaunchInputs {
    std::filesystem::path java;
    std::filesystem::path mc_dir;
    std::vector<std::filesystem::path> library_path;
    std::vector<std::string> account;
};

// The game's whole command line. Only tests for the engine agent and the
// assets folder, and the short names of paths Java could not read, touch
// the disk. Fails when Java's own path or a path of its arguments cannot be
// handed to it (`platform::command_line_program`, `command_line_path`).
Result<GameCommand> build_game_command(const LaunchInputs& inputs, const FabricLaunch& launch,
                                       const platform::LaunchFacts& facts);

// Paths as command-line text, joined with the system's path-list separator.
Result<std::string> join_paths(const std::vector<std::filesystem::path>& paths, std::string_view separator);

Task<Result<std::string>> launch_minecraft(Runtime& runtime, const std::optional<std::string>& profile_id,
                                           const platform::LaunchFacts& facts);

}  // namespace kestrovane
