// Linux has no known-folder service: the usual per-user locations stand in,
// $HOME and the XDG base directories.
#include <cstdlib>

#include "platform/folders.hpp"

namespace kestrovane::platform {

std::optional<fs::path> home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return fs::path(home);
    return std::nullopt;
}

std::optional<fs::path> config_dir() {
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
    if (auto home = home_dir()) return *home / ".config";
    return std::nullopt;
}

}  // namespace kestrovane::platform
