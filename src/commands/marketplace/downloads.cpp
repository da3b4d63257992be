#include "commands/marketplace/downloads.hpp"

#include <optional>

#include "commands/marketplace/modrinth.hpp"
#include "commands/preset/mod_store_copy.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

Task<Result<std::string>> download(Runtime& runtime, http::Client& client, const std::string& url,
                                   const std::string& filename, const std::optional<http::Header>& header,
                                   const char* status_failure) {
    if (!platform::is_bare_file_name(filename)) co_return fail("Invalid mod filename");
    http::Request request{http::Method::get, url, {}, {}};
    if (header) request.headers.push_back(*header);
    request.body_limit = std::nullopt;
    request.read_failure_body = false;
    auto response = co_await client.send(std::move(request));
    if (!response) co_return response.failure();
    if (!response->success()) co_return fail(status_failure);
    auto bytes = response->bytes();
    if (!bytes) co_return bytes.failure();
    co_return co_await store_downloaded_mod(runtime, std::move(response->body), filename);
}

}  // namespace

Task<Result<std::string>> download_modrinth_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                                const std::string& url, const std::string& filename) {
    const std::optional<http::Header> user_agent = modrinth_user_agent(settings);
    co_return co_await download(runtime, client, url, filename, user_agent, "Failed to download from Modrinth");
}

Task<Result<std::string>> download_mod(Runtime& runtime, http::Client& client, const std::string& url,
                                       const std::string& filename) {
    const std::optional<http::Header> no_header;
    co_return co_await download(runtime, client, url, filename, no_header, "Failed to download mod");
}

Task<Result<std::string>> store_downloaded_mod(Runtime& runtime, std::string bytes, const std::string& filename) {
    auto config = platform::require_config_dir();
    if (!config) co_return config.failure();
    fs::path store = platform::mod_store_dir(*config);
    fs::path target = store / platform::path_from_utf8(filename);
    auto write = [store, target, bytes = std::move(bytes)]() -> Result<void> {
        auto created = platform::create_dir_all(store);
        if (!created) return created;
        return platform::write_file_atomically(target, bytes);
    };
    auto written = co_await runtime.run_blocking(std::move(write));
    if (!written) co_return written.failure();
    auto copied = co_await copy_mod_to_minecraft(runtime, filename);
    if (!copied) co_return copied.failure();
    co_return platform::path_text(target);
}

}  // namespace kestrovane
