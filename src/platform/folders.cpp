/*
 * Builds the folders the back end uses from the user's environment without creating them, checks
 * that a text is a bare file name the system keeps unchanged, and renders paths as UTF-8 text.
 */
#include "platform/folders.hpp"

#include "platform/utf8.hpp"

namespace kestrovane::platform {

// Home is only checked here, not used: the path comes from APPDATA alone.
Result<fs::path> get_mc_dir() {
    if (!home_dir()) return fail("Could not find home directory");
    auto appdata = env_text("APPDATA");
    if (!appdata) return fail("APPDATA not set");
    return path_from_utf8(*appdata) / ".minecraft";
}

fs::path game_mods_dir(const fs::path& mc_dir) { return mc_dir / "mods"; }

fs::path app_data_dir(const fs::path& config) { return config / "Kestrovane"; }

fs::path mod_store_dir(const fs::path& config) { return config / "Kestrovane/mods"; }

Result<fs::path> require_config_dir() {
    auto config = config_dir();
    if (!config) return fail(std::string(no_app_data_dir));
    return *config;
}

bool is_bare_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The four-character view keeps NUL in the searched set, because a plain literal would stop at
    // it.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos && system_keeps_name(name);
}

std::string path_text(const fs::path& path) { return to_valid_utf8(path.native()); }

}  // namespace kestrovane::platform
