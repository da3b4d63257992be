// The game installation as the front end sees it, and the game mods folder:
// listing, adding, removing and switching mods on and off.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/runtime.hpp"
#include "models/mod_info.hpp"

namespace kestrovane {

Result<std::string> detect_minecraft_dir();
Task<Result<bool>> detect_fabric_dir(Runtime& runtime);
Result<void> open_minecraft_dir();
Task<Result<std::vector<ModInfo>>> list_installed_mods(Runtime& runtime);
Task<Result<void>> install_mod(Runtime& runtime, std::string source_path, std::string mod_filename);
Task<Result<void>> uninstall_mod(Runtime& runtime, std::string mod_filename);
Task<Result<std::string>> toggle_mod(Runtime& runtime, std::string mod_filename);

// Finds the game directory and creates its mods folder with every missing
// parent; answers the mods folder.
Task<Result<std::filesystem::path>> create_game_mods_dir(Runtime& runtime);

// The mods of one folder in directory order: names ending ".jar" or
// ".jar.disabled", with their metadata. Runs on the calling thread.
Result<std::vector<ModInfo>> scan_mods_folder(const std::filesystem::path& mods_dir);

// a.jar -> a.jar.disabled, a.jar.disabled -> a.jar; none for other names.
std::optional<std::string> toggled_name(std::string_view name);

}  // namespace kestrovane
