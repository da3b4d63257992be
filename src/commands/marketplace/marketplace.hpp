// The maker's marketplace: its list of mods, downloads through it, and
// submissions for review.
#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"
#include "models/marketplace_mod.hpp"

namespace kestrovane {

// The marketplace service base, ending in "/api".
std::string get_api_base(const Settings& settings);

Task<Result<std::vector<MarketplaceMod>>> get_marketplace_mods(http::Client& client, const Settings& settings);

// Asks the service where the mod's file is, downloads it from there and
// installs it as every download is installed; answers the saved path.
Task<Result<std::string>> download_marketplace_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                                   const std::string& mod_id);

// Submits the four text fields; answers the service's message.
Task<Result<std::string>> publish_mod(http::Client& client, const Settings& settings, const std::string& name,
                                      const std::string& description, const std::string& mod_type,
                                      const std::string& author);

}  // namespace kestrovane
