/*
 * Builds Modrinth API addresses and runs the search and version-list requests against
 * settings.modrinth_api_base, each sent with the User-Agent header from settings. Optional filters
 * are written as JSON arrays and percent-encoded into the query, and a filter that is absent or
 * empty is left out. search_modrinth maps the raw hits through search_result_from_hit.
 * get_modrinth_versions answers the decoded versions as they are. body_text_or_unknown supplies
 * the response text for failure messages here and in the marketplace code.
 */
#include "commands/marketplace/modrinth.hpp"

#include "commands/marketplace/catalogue_records.hpp"
#include "http/url.hpp"

namespace kestrovane {

namespace {

// An empty string counts as not given, so gameVersion "" adds no facet and no parameter.
bool given(const std::optional<std::string>& filter) { return filter && !filter->empty(); }

// Compact JSON of a one-element list: ["text"].
std::string one_element_list(const std::string& text) { return json::to_text(json::Value::array({text})); }

}  // namespace

http::Header modrinth_user_agent(const Settings& settings) { return {"User-Agent", settings.modrinth_user_agent}; }

std::string search_facets(const std::optional<std::string>& game_version, const std::optional<std::string>& loader) {
    json::Value facets = json::Value::array();
    // Each filter is its own inner array. Game version 1.20.1 with loader fabric gives
    // [["project_type:mod"],["versions:1.20.1"],["categories:fabric"]].
    facets.push_back(json::Value::array({"project_type:mod"}));
    if (given(game_version)) facets.push_back(json::Value::array({"versions:" + *game_version}));
    if (given(loader)) facets.push_back(json::Value::array({"categories:" + *loader}));
    return json::to_text(facets);
}

std::string search_address(const std::string& api_base, const std::string& query,
                           const std::optional<std::string>& game_version, const std::optional<std::string>& loader) {
    // The query and the facets text are encoded separately; the limit and the index are fixed.
    return api_base + "/search?query=" + http::percent_encode(query) +
           "&facets=" + http::percent_encode(search_facets(game_version, loader)) + "&limit=20&index=relevance";
}

std::string versions_address(const std::string& api_base, const std::string& project_id,
                             const std::optional<std::string>& game_version, const std::optional<std::string>& loader) {
    std::string address = api_base + "/project/" + project_id + "/version";
    std::vector<std::string> parameters;
    if (given(game_version)) parameters.push_back("game_versions=" + http::percent_encode(one_element_list(*game_version)));
    if (given(loader)) parameters.push_back("loaders=" + http::percent_encode(one_element_list(*loader)));
    // The first parameter gets "?" and later ones "&"; with no filters the address ends at
    // /version.
    for (std::size_t i = 0; i < parameters.size(); ++i) address += (i == 0 ? "?" : "&") + parameters[i];
    return address;
}

std::string body_text_or_unknown(const http::Response& response) {
    auto text = response.text();
    return text ? *text : "Unknown error";
}

Task<Result<std::vector<ModrinthSearchResult>>> search_modrinth(http::Client& client, const Settings& settings,
                                                                const std::string& query,
                                                                const std::optional<std::string>& game_version,
                                                                const std::optional<std::string>& loader) {
    http::Request request{http::Method::get, search_address(settings.modrinth_api_base, query, game_version, loader),
                          {modrinth_user_agent(settings)}, {}};
    // A failed answer's body is never used here, because such a status becomes an empty list
    // below.
    request.read_failure_body = false;
    auto response = co_await client.send(std::move(request));
    if (!response) co_return response.failure();
    // A bad status is not an error for search: the command answers no results.
    if (!response->success()) co_return std::vector<ModrinthSearchResult>{};
    auto answer = response->json_as<ModrinthSearchResponse>();
    if (!answer) co_return answer.failure();
    std::vector<ModrinthSearchResult> results;
    results.reserve(answer->hits.size());
    // Each hit is moved, since search_result_from_hit takes it by value.
    for (ModrinthHit& hit : answer->hits) results.push_back(search_result_from_hit(std::move(hit)));
    co_return results;
}

Task<Result<std::vector<ModrinthVersion>>> get_modrinth_versions(http::Client& client, const Settings& settings,
                                                                 const std::string& project_id,
                                                                 const std::optional<std::string>& game_version,
                                                                 const std::optional<std::string>& loader) {
    // Built once, this label is used in all three failure messages.
    const std::string project = "project '" + project_id + "'";
    http::Request request{http::Method::get,
                          versions_address(settings.modrinth_api_base, project_id, game_version, loader),
                          {modrinth_user_agent(settings)}, {}};
    // Here the failure body is read, unlike in search, so that it can go into the error message.
    auto response = co_await client.send(std::move(request));
    if (!response) co_return fail("Network error when fetching Modrinth versions for " + project + ": " + response.error());
    if (response->success()) {
        auto versions = response->json_as<std::vector<ModrinthVersion>>();
        if (!versions) co_return fail("Failed to parse Modrinth API response for " + project + ": " + versions.error());
        co_return std::move(*versions);
    }
    // For example, status 404 with the body "not found" gives "Modrinth API error for project
    // 'abc': not found (404)".
    co_return fail("Modrinth API error for " + project + ": " + body_text_or_unknown(*response) + " (" +
                   std::to_string(response->status) + ")");
}

}  // namespace kestrovane
