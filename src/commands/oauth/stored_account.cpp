/*
 * Keeps the account in one JSON file. Saving protects the access token for the current user and
 * base64-encodes it, and loading reverses that. load_profile and get_mc_profile treat any problem
 * as no account, while save_profile and logout_mc_profile report their failures.
 */
#include "commands/oauth/stored_account.hpp"

#include "base/base64.hpp"
#include "platform/data_protection.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view file_name = "minecraft_token.json";
// Far above any real account (a few kilobytes).
constexpr std::size_t file_limit = 1024 * 1024;

// Uses config_dir rather than require_config_dir, so loading without a config directory quietly
// yields none.
std::optional<fs::path> stored_file() {
    auto config = platform::config_dir();
    if (!config) return std::nullopt;
    return platform::app_data_dir(*config) / file_name;
}

}  // namespace

Result<std::string> protect_token(std::string_view token) {
    auto sealed = platform::protect_for_user(token);
    if (!sealed) return sealed.failure();
    return to_base64(*sealed);
}

std::string recover_token(const std::string& stored) {
    auto sealed = from_base64(stored);
    // A stored value that is not base64, or that does not unprotect to valid UTF-8, is taken as a
    // token kept in the clear and returned unchanged.
    if (!sealed) return stored;
    auto clear = platform::unprotect_for_user(*sealed);
    if (!clear || !platform::is_valid_utf8(*clear)) return stored;
    return std::move(*clear);
}

Result<void> save_profile(const MinecraftProfile& profile) {
    auto config = platform::require_config_dir();
    if (!config) return config.failure();
    const fs::path folder = platform::app_data_dir(*config);
    // The app data folder is created before writing, so a first save works on a fresh profile.
    if (auto created = platform::create_dir_all(folder); !created) return created;
    auto token = protect_token(profile.access_token);
    if (!token) return token.failure();
    MinecraftProfile stored{profile.username, profile.uuid, std::move(*token)};
    // A temporary file renamed into place: a crash or a full disk mid-write
    // must not cost the player the account already stored.
    return platform::write_file_atomically(folder / file_name, json::write_text(stored), 0600);
}

std::optional<MinecraftProfile> load_profile() {
    auto file = stored_file();
    if (!file) return std::nullopt;
    auto text = platform::read_own_file(*file, file_limit);
    if (!text || !platform::is_valid_utf8(*text)) return std::nullopt;
    auto profile = json::read_text<MinecraftProfile>(*text);
    if (!profile) return std::nullopt;
    // Only the token is transformed, so a record with a clear token still loads.
    profile->access_token = recover_token(profile->access_token);
    return std::move(*profile);
}

json::Value get_mc_profile() {
    auto profile = load_profile();
    // No stored account is answered with JSON null, not with an error.
    if (!profile) return json::Value(nullptr);
    return json::write(account_answer(*profile));
}

Result<void> logout_mc_profile() {
    auto config = platform::require_config_dir();
    if (!config) return config.failure();
    const fs::path file = platform::app_data_dir(*config) / file_name;
    // Only an existing file is removed; a missing one falls through to the empty success.
    if (platform::exists(file)) return platform::remove_file(file);
    return {};
}

}  // namespace kestrovane
