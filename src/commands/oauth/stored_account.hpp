// The signed-in game account, kept in minecraft_token.json in the app data
// directory with its access token protected for the current user.
#pragma once

#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "models/minecraft_profile.hpp"

namespace kestrovane {

// Replaces the stored account whole; the file only ever holds the old record
// or the new one, readable by this user alone.
Result<void> save_profile(const MinecraftProfile& profile);

// The stored account with its clear token; none for any problem.
std::optional<MinecraftProfile> load_profile();

// The account answer of the stored account, or null.
json::Value get_mc_profile();

// Forgets the stored account; a missing file is success.
Result<void> logout_mc_profile();

// The token as written into the file: protected, then standard base64.
Result<std::string> protect_token(std::string_view token);
// The clear token: what the file holds when it does not unprotect as ours.
std::string recover_token(const std::string& stored);

}  // namespace kestrovane
