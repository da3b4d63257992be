// The router's entries for the catalogue commands.
#include <array>

#include "commands/marketplace/downloads.hpp"
#include "commands/marketplace/marketplace.hpp"
#include "commands/marketplace/modrinth.hpp"
#include "commands/marketplace/perf_mods.hpp"
#include "core/command_tables.hpp"

namespace kestrovane {

namespace {

// The shared client, kept alive by this reference while the command runs.
Result<std::shared_ptr<http::Client>> http_client(const Call& call) {
    // Each networked command fails with this message when the shared client is null, before any
    // request is sent.
    if (!call.services.http) return fail("The HTTP client is not available");
    return call.services.http;
}

Task<Result<json::Value>> run_search_modrinth(Call call) {
    // The arguments are checked before the client is looked up, so a bad call reports its
    // arguments even when no client exists.
    auto args = call.args.read(required("query"), optional("gameVersion"), optional("loader"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [query, game_version, loader] = *args;
    // Success or failure, the typed search result goes through to_answer to become the command's
    // reply.
    co_return to_answer(co_await search_modrinth(**client, call.services.settings, query, game_version, loader));
}

Task<Result<json::Value>> run_get_modrinth_versions(Call call) {
    auto args = call.args.read(required("projectId"), optional("gameVersion"), optional("loader"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [project_id, game_version, loader] = *args;
    co_return to_answer(
        co_await get_modrinth_versions(**client, call.services.settings, project_id, game_version, loader));
}

Task<Result<json::Value>> run_download_modrinth_mod(Call call) {
    auto args = call.args.read(required("url"), required("filename"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [url, filename] = *args;
    // This path passes settings on so the download carries the Modrinth User-Agent header.
    co_return to_answer(
        co_await download_modrinth_mod(call.services.runtime, **client, call.services.settings, url, filename));
}

Task<Result<json::Value>> run_download_mod(Call call) {
    auto args = call.args.read(required("url"), required("filename"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [url, filename] = *args;
    // Unlike the Modrinth download, this takes no settings and sends no extra header.
    co_return to_answer(co_await download_mod(call.services.runtime, **client, url, filename));
}

// Reads no arguments; only the client is needed.
Task<Result<json::Value>> run_get_marketplace_mods(Call call) {
    auto client = http_client(call);
    if (!client) co_return client.failure();
    co_return to_answer(co_await get_marketplace_mods(**client, call.services.settings));
}

Task<Result<json::Value>> run_download_marketplace_mod(Call call) {
    // A single argument, so it is read with required_text instead of read.
    auto mod_id = call.args.required_text("modId");
    if (!mod_id) co_return mod_id.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    co_return to_answer(
        co_await download_marketplace_mod(call.services.runtime, **client, call.services.settings, *mod_id));
}

Task<Result<json::Value>> run_publish_mod(Call call) {
    // The file path is required of the caller but not sent: only the four
    // text fields travel.
    auto args = call.args.read(required("filePath"), required("name"), required("description"), required("modType"),
                               required("author"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [file_path, name, description, mod_type, author] = *args;
    // Only four of the five bound arguments reach publish_mod.
    co_return to_answer(co_await publish_mod(**client, call.services.settings, name, description, mod_type, author));
}

Task<Result<json::Value>> run_check_perf_mods(Call call) {
    // Needs no client and reads no arguments, so it works even when services.http is null.
    co_return to_answer(co_await check_perf_mods(call.services.runtime));
}

Task<Result<json::Value>> run_install_perf_mod(Call call) {
    auto args = call.args.read(required("slug"), required("gameVersion"));
    if (!args) co_return args.failure();
    auto client = http_client(call);
    if (!client) co_return client.failure();
    const auto& [slug, game_version] = *args;
    co_return to_answer(
        co_await install_perf_mod(call.services.runtime, **client, call.services.settings, slug, game_version));
}

// Every entry is Runs::task because each handler is a coroutine returning Task.
constexpr std::array table = {
    Command{"download_mod", Runs::task, run_download_mod},
    Command{"publish_mod", Runs::task, run_publish_mod},
    Command{"get_marketplace_mods", Runs::task, run_get_marketplace_mods},
    Command{"download_marketplace_mod", Runs::task, run_download_marketplace_mod},
    Command{"search_modrinth", Runs::task, run_search_modrinth},
    Command{"get_modrinth_versions", Runs::task, run_get_modrinth_versions},
    Command{"download_modrinth_mod", Runs::task, run_download_modrinth_mod},
    Command{"install_perf_mod", Runs::task, run_install_perf_mod},
    Command{"check_perf_mods", Runs::task, run_check_perf_mods},
};

}  // namespace

// The span views a namespace-scope table, so it stays valid for the program's whole life.
std::span<const Command> catalogue_commands() { return table; }

}  // namespace kestrovane
