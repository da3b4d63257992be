// The second half of microsoft_login: the authorization code traded, step by
// step, for a Microsoft access token, an Xbox Live token, an XSTS token with
// the user hash, a game access token and finally the game profile. Every
// token lives only in memory; no text these steps produce holds one.
#pragma once

#include <string>

#include "base/result.hpp"
#include "commands/oauth/token_records.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"

namespace kestrovane {

struct XstsIdentity {
    std::string user_hash;
    std::string token;
};

// Authorization code -> Microsoft access token.
Task<Result<std::string>> exchange_code_for_ms_token(http::Client& client, const Settings& settings,
                                                     const std::string& code);
// Microsoft access token -> Xbox Live token.
Task<Result<std::string>> authenticate_with_xbl(http::Client& client, const Settings& settings,
                                                const std::string& ms_token);
// Xbox Live token -> user hash and XSTS token.
Task<Result<XstsIdentity>> authenticate_with_xsts(http::Client& client, const Settings& settings,
                                                  const std::string& xbl_token);
// User hash and XSTS token -> game access token.
Task<Result<std::string>> authenticate_with_minecraft(http::Client& client, const Settings& settings,
                                                      const XstsIdentity& identity);
// Game access token -> the game profile.
Task<Result<McProfileResponse>> get_minecraft_profile(http::Client& client, const Settings& settings,
                                                      const std::string& game_token);

}  // namespace kestrovane
