// The fixed set of performance mods: which are present, and installing one
// from Modrinth for a game version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "commands/marketplace/catalogue_records.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"

namespace kestrovane {

struct PerfMod {
    std::string_view slug;
    std::string_view name;
};

// In the order of every answer of check_perf_mods.
inline constexpr PerfMod performance_mod_set[] = {
    {"sodium", "Sodium"},           {"lithium", "Lithium"},     {"starlight", "Starlight"},
    {"ferritecore", "FerriteCore"}, {"modernfix", "ModernFix"}, {"entityculling", "EntityCulling"},
};

// A mod counts as present when an entry of the mod store or the game mods
// folder, lower-cased, begins with its slug. Reads names only.
Task<Result<std::vector<PerfModStatus>>> check_perf_mods(Runtime& runtime);

// The versions of `slug` for the game version and the Fabric loader, as text
// for the client's URL parser (which escapes the double quotes).
std::string perf_mod_versions_address(const std::string& api_base, const std::string& slug,
                                      const std::string& game_version);

// Installs the main file of the first version Modrinth lists; answers
// "{slug} v{version name} installed".
Task<Result<std::string>> install_perf_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                           const std::string& slug, const std::string& game_version);

}  // namespace kestrovane
