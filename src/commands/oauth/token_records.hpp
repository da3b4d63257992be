// What the sign-in chain sends to the Microsoft, Xbox Live and game services
// and what it reads of their answers. The services fix the key names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace kestrovane {

// Filled by authenticate_with_xbl with "RPS", the host of the XBL base, and "d=" followed by the
// Microsoft token.
struct XblProperties {
    std::string auth_method;
    std::string site_name;
    std::string rps_ticket;
};

// Written as an object with Properties, RelyingParty and TokenType, the keys named in its Record
// below. TokenType is "JWT" in the shown request.
struct XblAuthRequest {
    XblProperties properties;
    std::string relying_party;
    std::string token_type;
};

// In the shown request sandbox_id is "RETAIL" and user_tokens holds exactly one XBL token.
struct XstsProperties {
    std::string sandbox_id;
    std::vector<std::string> user_tokens;
};

struct XstsAuthRequest {
    XstsProperties properties;
    std::string relying_party;
    std::string token_type;
};

// Carries "XBL3.0 x=<user hash>;<XSTS token>" under the key identityToken.
struct McLoginRequest {
    std::string identity_token;
};

// The Record names only access_token, so that is the one value the chain takes from the Microsoft
// answer.
struct MsTokenResponse {
    std::string access_token;
};

// The XBL answer's Token, passed to XSTS as its one user token.
struct XblAuthResponse {
    std::string token;
};

struct XuiClaim {
    std::string uhs;  // the user hash
};

struct XstsDisplayClaims {
    std::vector<XuiClaim> xui;
};

// display_claims and xerr are optional. authenticate_with_xsts fails on an XErr first, and then on
// absent or empty claims, before it touches the token.
struct XstsAuthResponse {
    std::string token;
    std::optional<XstsDisplayClaims> display_claims;
    // Signed 64-bit; xsts_error_text turns it into the player-facing message.
    std::optional<std::int64_t> xerr;
};

struct McLoginResponse {
    std::string access_token;
};

// name and id become the stored account's username and uuid.
struct McProfileResponse {
    std::string name;
    std::string id;
};

}  // namespace kestrovane

// Each Record gives a type's JSON name and pairs every member with the exact key the service
// expects. The Xbox Live keys are PascalCase, so a changed spelling would no longer be recognised.
template <>
struct kestrovane::json::Record<kestrovane::XblProperties> {
    static constexpr std::string_view name = "XblProperties";
    static constexpr auto fields = std::tuple{
        field("AuthMethod", &XblProperties::auth_method),
        field("SiteName", &XblProperties::site_name),
        field("RpsTicket", &XblProperties::rps_ticket),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::XblAuthRequest> {
    static constexpr std::string_view name = "XblAuthRequest";
    static constexpr auto fields = std::tuple{
        field("Properties", &XblAuthRequest::properties),
        field("RelyingParty", &XblAuthRequest::relying_party),
        field("TokenType", &XblAuthRequest::token_type),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::XstsProperties> {
    static constexpr std::string_view name = "XstsProperties";
    static constexpr auto fields = std::tuple{
        field("SandboxId", &XstsProperties::sandbox_id),
        field("UserTokens", &XstsProperties::user_tokens),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::XstsAuthRequest> {
    static constexpr std::string_view name = "XstsAuthRequest";
    static constexpr auto fields = std::tuple{
        field("Properties", &XstsAuthRequest::properties),
        field("RelyingParty", &XstsAuthRequest::relying_party),
        field("TokenType", &XstsAuthRequest::token_type),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::McLoginRequest> {
    static constexpr std::string_view name = "McLoginRequest";
    // The game login key is camelCase, unlike the Xbox Live request keys.
    static constexpr auto fields = std::tuple{field("identityToken", &McLoginRequest::identity_token)};
};

template <>
struct kestrovane::json::Record<kestrovane::MsTokenResponse> {
    static constexpr std::string_view name = "MsTokenResponse";
    // The Microsoft token answer uses the snake_case key access_token.
    static constexpr auto fields = std::tuple{field("access_token", &MsTokenResponse::access_token)};
};

template <>
struct kestrovane::json::Record<kestrovane::XblAuthResponse> {
    static constexpr std::string_view name = "XblAuthResponse";
    static constexpr auto fields = std::tuple{field("Token", &XblAuthResponse::token)};
};

template <>
struct kestrovane::json::Record<kestrovane::XuiClaim> {
    static constexpr std::string_view name = "XuiClaim";
    // The user hash sits under the lowercase key uhs inside each xui entry.
    static constexpr auto fields = std::tuple{field("uhs", &XuiClaim::uhs)};
};

template <>
struct kestrovane::json::Record<kestrovane::XstsDisplayClaims> {
    static constexpr std::string_view name = "XstsDisplayClaims";
    static constexpr auto fields = std::tuple{field("xui", &XstsDisplayClaims::xui)};
};

template <>
struct kestrovane::json::Record<kestrovane::XstsAuthResponse> {
    static constexpr std::string_view name = "XstsAuthResponse";
    // XErr is read alongside Token, so an error answer is recognised even when it also carries
    // other fields.
    static constexpr auto fields = std::tuple{
        field("Token", &XstsAuthResponse::token),
        field("DisplayClaims", &XstsAuthResponse::display_claims),
        field("XErr", &XstsAuthResponse::xerr),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::McLoginResponse> {
    static constexpr std::string_view name = "McLoginResponse";
    // The game login answer also uses snake_case access_token, although its request key is
    // camelCase.
    static constexpr auto fields = std::tuple{field("access_token", &McLoginResponse::access_token)};
};

template <>
struct kestrovane::json::Record<kestrovane::McProfileResponse> {
    static constexpr std::string_view name = "McProfileResponse";
    static constexpr auto fields = std::tuple{
        field("name", &McProfileResponse::name),
        field("id", &McProfileResponse::id),
    };
};
