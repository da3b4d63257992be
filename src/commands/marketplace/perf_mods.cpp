#include "commands/marketplace/perf_mods.hpp"

#include "commands/marketplace/downloads.hpp"
#include "commands/marketplace/modrinth.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// Lower-cases ASCII letters only. For the slugs of the set this gives the same
// prefix test as full Unicode lower-casing: the only non-ASCII characters that
// lower-case to ASCII letters are the Kelvin sign (to "k", in no slug) and the
// dotted capital I (to "i" plus a combining dot, which no slug can follow).
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The lower-cased names of every entry of the folders.
Result<std::vector<std::string>> entry_names(const std::vector<fs::path>& folders) {
    std::vector<std::string> names;
    for (const fs::path& folder : folders) {
        auto listed = platform::for_each_entry(folder, [&](const std::string& name) {
            if (platform::is_valid_utf8(name)) names.push_back(lower_ascii(name));
            return true;
        });
        if (!listed) return listed.failure();
    }
    return names;
}

}  // namespace

Task<Result<std::vector<PerfModStatus>>> check_perf_mods(Runtime& runtime) {
    auto config = platform::require_config_dir();
    if (!config) co_return config.failure();
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    // Only the listings go to the blocking pool; the existence tests are short.
    std::vector<fs::path> folders;
    for (fs::path folder : {platform::mod_store_dir(*config), platform::game_mods_dir(*mc)}) {
        if (platform::exists(folder)) folders.push_back(std::move(folder));
    }
    auto list = [folders] { return entry_names(folders); };
    auto names = co_await runtime.run_blocking(std::move(list));
    if (!names) co_return names.failure();

    std::vector<PerfModStatus> statuses;
    for (const PerfMod& mod : performance_mod_set) {
        bool installed = false;
        for (const std::string& name : *names) installed = installed || name.starts_with(mod.slug);
        statuses.push_back(PerfModStatus{std::string(mod.slug), std::string(mod.name), installed, std::nullopt});
    }
    co_return statuses;
}

std::string perf_mod_versions_address(const std::string& api_base, const std::string& slug,
                                      const std::string& game_version) {
    return api_base + "/project/" + slug +
           "/version?game_versions=" + json::to_text(json::Value::array({game_version})) +
           "&loaders=[\"fabric\"]";
}

Task<Result<std::string>> install_perf_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                           const std::string& slug, const std::string& game_version) {
    http::Request list{http::Method::get, perf_mod_versions_address(settings.modrinth_api_base, slug, game_version),
                       {modrinth_user_agent(settings)}, {}};
    list.read_failure_body = false;
    auto response = co_await client.send(std::move(list));
    if (!response) co_return response.failure();
    if (!response->success()) co_return fail("Mod " + slug + " not found for " + game_version);
    auto versions = response->json_as<std::vector<ModrinthVersion>>();
    if (!versions) co_return versions.failure();
    if (versions->empty()) co_return fail("No compatible version for " + slug + " on " + game_version);

    const ModrinthVersion& version = versions->front();
    if (version.files.empty()) co_return fail("No download file found");
    const ModrinthVersionFile* chosen = &version.files.front();
    for (const ModrinthVersionFile& file : version.files) {
        if (file.primary) {
            chosen = &file;
            break;
        }
    }
    if (!platform::is_bare_file_name(chosen->filename)) co_return fail("Invalid mod filename");

    http::Request download{http::Method::get, chosen->url, {modrinth_user_agent(settings)}, {}};
    auto stored = co_await download_to_store(runtime, client, std::move(download), chosen->filename, "Download failed");
    if (!stored) co_return stored.failure();
    co_return slug + " v" + version.name + " installed";
}

}  // namespace kestrovane
