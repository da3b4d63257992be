/*
 * Talks to the marketplace service at settings.marketplace_base: it fetches the mod list, asks
 * where a mod's file is and hands that address to download_to_store, and posts submissions. Each
 * function sends one request, except the download, which sends two. A transport failure is passed
 * on as it is. A status outside 200 to 299 becomes a message built from the response body through
 * body_text_or_unknown. Otherwise the JSON answer is read.
 */
#include "commands/marketplace/marketplace.hpp"

#include "commands/marketplace/catalogue_records.hpp"
#include "commands/marketplace/downloads.hpp"
#include "commands/marketplace/modrinth.hpp"
#include "platform/folders.hpp"

namespace kestrovane {

namespace {

// A key of an answer object whose value is text; anything else is absent.
std::optional<std::string> text_at(const json::Value& answer, const char* key) {
    // Non-object answers, missing keys and non-text values all come out as nullopt, so each caller
    // can fall back to its own default.
    if (!answer.is_object()) return std::nullopt;
    auto it = answer.find(key);
    if (it == answer.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// The base is answered unchanged; nothing is appended here.
std::string get_api_base(const Settings& settings) { return settings.marketplace_base; }

Task<Result<std::vector<MarketplaceMod>>> get_marketplace_mods(http::Client& client, const Settings& settings) {
    http::Request request{http::Method::get, settings.marketplace_base + "/mods", {}, {}};
    auto response = co_await client.send(std::move(request));
    if (!response) co_return response.failure();
    if (!response->success()) {
        // Only this message carries the status code, e.g. "Failed to fetch marketplace mods (503):
        // " followed by the body text.
        co_return fail("Failed to fetch marketplace mods (" + std::to_string(response->status) +
                       "): " + body_text_or_unknown(*response));
    }
    // The answer must match the ModsResponse record, or decoding fails and that failure is
    // returned instead of the list.
    auto answer = response->json_as<ModsResponse>();
    if (!answer) co_return answer.failure();
    co_return std::move(answer->mods);
}

Task<Result<std::string>> download_marketplace_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                                   const std::string& mod_id) {
    json::SortedObject body;
    body["mod_id"] = mod_id;
    http::Request request{http::Method::post, settings.marketplace_base + "/mods/download", {}, http::json_body(body)};
    auto response = co_await client.send(std::move(request));
    if (!response) co_return response.failure();
    if (!response->success()) co_return fail("Download failed: " + body_text_or_unknown(*response));
    auto answer = response->json();
    if (!answer) co_return answer.failure();

    auto url = text_at(*answer, "download_url");
    if (!url) co_return fail("No download URL in response");
    // A missing filename falls back to "mod.jar". A given one is checked here because
    // download_to_store expects its caller to have checked it.
    std::string filename = text_at(*answer, "filename").value_or("mod.jar");
    if (!platform::is_bare_file_name(filename)) co_return fail("Invalid mod filename");

    // The second request carries no headers; a bad status on it fails with "Failed to download mod
    // file".
    http::Request download{http::Method::get, *url, {}, {}};
    co_return co_await download_to_store(runtime, client, std::move(download), filename, "Failed to download mod file");
}

Task<Result<std::string>> publish_mod(http::Client& client, const Settings& settings, const std::string& name,
                                      const std::string& description, const std::string& mod_type,
                                      const std::string& author) {
    json::SortedObject body;
    body["author"] = author;
    body["description"] = description;
    body["mod_type"] = mod_type;
    body["name"] = name;
    http::Request request{http::Method::post, settings.marketplace_base + "/mods/publish", {}, http::json_body(body)};
    auto response = co_await client.send(std::move(request));
    if (!response) co_return response.failure();
    if (!response->success()) co_return fail("Failed to submit mod: " + body_text_or_unknown(*response));
    auto answer = response->json();
    if (!answer) co_return answer.failure();
    // A successful submission whose answer has no text "message" still answers "Submitted for
    // review".
    co_return text_at(*answer, "message").value_or("Submitted for review");
}

}  // namespace kestrovane
