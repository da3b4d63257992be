// The two read-only Modrinth commands and the request details every Modrinth
// request of the program shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"
#include "models/modrinth.hpp"

namespace kestrovane {

// The "User-Agent" header sent on every request to Modrinth.
http::Header modrinth_user_agent(const Settings& settings);

// The facets text: [["project_type:mod"]] plus a group per filter given.
std::string search_facets(const std::optional<std::string>& game_version, const std::optional<std::string>& loader);
std::string search_address(const std::string& api_base, const std::string& query,
                           const std::optional<std::string>& game_version, const std::optional<std::string>& loader);
std::string versions_address(const std::string& api_base, const std::string& project_id,
                             const std::optional<std::string>& game_version, const std::optional<std::string>& loader);

// 20 hits by relevance. A status outside 200-299 is an empty list.
Task<Result<std::vector<ModrinthSearchResult>>> search_modrinth(http::Client& client, const Settings& settings,
                                                                const std::string& query,
                                                                const std::optional<std::string>& game_version,
                                                                const std::optional<std::string>& loader);

Task<Result<std::vector<ModrinthVersion>>> get_modrinth_versions(http::Client& client, const Settings& settings,
                                                                 const std::string& project_id,
                                                                 const std::optional<std::string>& game_version,
                                                                 const std::optional<std::string>& loader);

// The body as text for a failure message, or "Unknown error" when it could not be read.
std::string body_text_or_unknown(const http::Response& response);

}  // namespace kestrovane
