// The folders the back end works in, worked out afresh on every use; finding a
// folder never creates it.
#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::platform {

namespace fs = std::filesystem;

// The user's home folder, as the platform reports it.
std::optional<fs::path> home_dir();
// The user's roaming configuration folder (Linux: $XDG_CONFIG_HOME, else ~/.config).
std::optional<fs::path> config_dir();
// An environment variable as Unicode text; none when absent or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

// The game directory: APPDATA joined with ".minecraft". Never tested for existence.
Result<fs::path> get_mc_dir();

inline constexpr std::string_view no_app_data_dir = "Could not find app data dir";

fs::path game_mods_dir(const fs::path& mc_dir);
fs::path app_data_dir(const fs::path& config);
// "Kestrovane/mods" appended in one step, as written.
fs::path mod_store_dir(const fs::path& config);

// The configuration folder, or "Could not find app data dir".
Result<fs::path> require_config_dir();

// Not empty, neither "." nor "..", free of "/", "\", ":" and NUL (which the
// system would take for the end of the name), and stored by the system under
// this very name (`system_keeps_name`).
bool is_bare_file_name(std::string_view name);

// Whether the system stores a file under the very name it is given. Windows
// drops a trailing dot or blank, so "mod.jar." would silently replace
// "mod.jar", and opens a device for a device name ("nul.jar", "COM1.txt",
// "aux"); Linux keeps every name.
bool system_keeps_name(std::string_view name);

// Whether the file system's limit on a name's length admits `name`, given in
// the narrow form a listing gives: 255 bytes on Linux, 255 UTF-16 units on
// Windows.
bool name_fits_file_system(std::string_view name);

// Orders two names of one folder, each in the narrow form the listing gives,
// as the file system matches them: equivalent exactly when both name one
// file. Windows matches names whatever their case, by its own upper-case
// table; Linux matches bytes.
std::weak_ordering compare_file_names(std::string_view a, std::string_view b);

// A path as UTF-8 text, with anything unrepresentable replaced by U+FFFD.
std::string path_text(const fs::path& path);

}  // namespace kestrovane::platform
