/*
 * Implements each exchange of the sign-in chain as a request built from the Settings base
 * addresses. Every request goes through send_step, so a transport error or a non-2xx status
 * becomes a failure with a step-specific prefix. Each function then reads its typed answer and
 * returns only the piece the next step needs, and microsoft_login calls them in order.
 */
#include "commands/oauth/token_chain.hpp"

#include <string_view>

#include "commands/oauth/authorization_address.hpp"
#include "commands/oauth/xsts_errors.hpp"
#include "http/url.hpp"

namespace kestrovane {

namespace {

// Both texts are prefixes, so each should end with a separator such as ": ".
struct StepTexts {
    std::string_view send_failed;  // followed by the client's error text
    std::string_view rejected;     // followed by the answer's body
};

// Every step's first two outcomes: no answer at all, or a status outside 200
// to 299. Anything else is an answer for the step to read.
Task<Result<http::Response>> send_step(http::Client& client, http::Request request, StepTexts texts) {
    auto response = co_await client.send(std::move(request));
    if (!response) co_return fail(std::string(texts.send_failed) + response.error());
    // A rejection carries the response body after the prefix. A body that cannot be read as text
    // leaves just the prefix.
    if (!response->success()) {
        auto body = response->text();
        co_return fail(std::string(texts.rejected) + (body ? *body : std::string()));
    }
    co_return std::move(*response);
}

// The host's name without a port: what the Xbox Live request names as its site.
std::string host_name(const std::string& base) {
    auto address = http::parse_address(base);
    // An address that does not parse yields an empty site name rather than a failure.
    if (!address) return "";
    std::string host = address->host;
    auto colon = host.rfind(':');
    // A colon followed later by ']' lies inside a bracketed IPv6 host, so "[::1]" is kept whole,
    // while "[::1]:8080" goes on to the port check.
    if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return host;
    // Only an all-digit tail counts as a port. "example.net:8443" becomes "example.net" and "a:b"
    // stays as it is. An empty tail after the colon is stripped too.
    if (host.find_first_not_of("0123456789", colon + 1) != std::string::npos) return host;
    return host.substr(0, colon);
}

// The two Xbox Live requests ask for JSON in JSON.
std::vector<http::Header> json_headers() { return {{"Content-Type", "application/json"}, {"Accept", "application/json"}}; }

}  // namespace

Task<Result<std::string>> exchange_code_for_ms_token(http::Client& client, const Settings& settings,
                                                     const std::string& code) {
    // Form-encoded, unlike the later JSON steps. The redirect_uri comes from
    // desktop_redirect_address, the same function that supplies it for the authorization.
    http::Request request{http::Method::post, settings.signin_base + "/oauth20_token.srf", {},
                          http::form_body({{"client_id", settings.signin_client_id},
                                           {"code", code},
                                           {"redirect_uri", desktop_redirect_address(settings)},
                                           {"grant_type", "authorization_code"}})};
    auto response = co_await send_step(client, std::move(request),
                                       {"MS token request failed: ", "Microsoft rejected token exchange: "});
    if (!response) co_return response.failure();
    // A body that does not read as MsTokenResponse fails with the reader's error; otherwise only
    // the access token is passed on.
    auto answer = response->json_as<MsTokenResponse>();
    if (!answer) co_return answer.failure();
    co_return std::move(answer->access_token);
}

Task<Result<std::string>> authenticate_with_xbl(http::Client& client, const Settings& settings,
                                                const std::string& ms_token) {
    // The RPS ticket is the Microsoft token prefixed with "d=". The site name is the host of the
    // XBL base without its port.
    XblAuthRequest body{{"RPS", host_name(settings.xbl_base), "d=" + ms_token}, settings.xbl_relying_party, "JWT"};
    http::Request request{http::Method::post, settings.xbl_base + "/user/authenticate", json_headers(),
                          http::json_body(json::write(body))};
    auto response = co_await send_step(client, std::move(request), {"XBL auth failed: ", "XBL rejected auth: "});
    if (!response) co_return response.failure();
    auto answer = response->json_as<XblAuthResponse>();
    if (!answer) co_return answer.failure();
    co_return std::move(answer->token);
}

Task<Result<XstsIdentity>> authenticate_with_xsts(http::Client& client, const Settings& settings,
                                                  const std::string& xbl_token) {
    // The sandbox is RETAIL, and the single user token is the XBL token.
    XstsAuthRequest body{{"RETAIL", {xbl_token}}, settings.game_services_relying_party, "JWT"};
    http::Request request{http::Method::post, settings.xsts_base + "/xsts/authorize", json_headers(),
                          http::json_body(json::write(body))};
    auto response = co_await send_step(client, std::move(request), {"XSTS auth failed: ", "XSTS rejected auth: "});
    if (!response) co_return response.failure();
    auto answer = response->json_as<XstsAuthResponse>();
    if (!answer) co_return answer.failure();
    // An XErr speaks for the whole answer, whatever else it holds.
    if (answer->xerr) co_return fail(xsts_error_text(*answer->xerr));
    // Missing DisplayClaims and an empty xui list are the same failure. Only the first entry's
    // user hash is used.
    if (!answer->display_claims || answer->display_claims->xui.empty()) {
        co_return fail("No user hash in XSTS response");
    }
    co_return XstsIdentity{std::move(answer->display_claims->xui.front().uhs), std::move(answer->token)};
}

Task<Result<std::string>> authenticate_with_minecraft(http::Client& client, const Settings& settings,
                                                      const XstsIdentity& identity) {
    // For hash "h" and token "t" the identity token is "XBL3.0 x=h;t".
    McLoginRequest body{"XBL3.0 x=" + identity.user_hash + ";" + identity.token};
    // Sent without the explicit Content-Type and Accept headers that the two Xbox Live steps add.
    http::Request request{http::Method::post, settings.game_services_base + "/authentication/login_with_xbox", {},
                          http::json_body(json::write(body))};
    auto response = co_await send_step(client, std::move(request),
                                       {"Minecraft login failed: ", "Minecraft rejected login: "});
    if (!response) co_return response.failure();
    auto answer = response->json_as<McLoginResponse>();
    if (!answer) co_return answer.failure();
    co_return std::move(answer->access_token);
}

Task<Result<McProfileResponse>> get_minecraft_profile(http::Client& client, const Settings& settings,
                                                      const std::string& game_token) {
    // A GET with no body; the game token travels only in the Bearer header.
    http::Request request{http::Method::get,
                          settings.game_services_base + "/minecraft/profile",
                          {{"Authorization", "Bearer " + game_token}},
                          std::nullopt};
    auto response = co_await send_step(client, std::move(request),
                                       {"Profile request failed: ", "Could not fetch profile: "});
    if (!response) co_return response.failure();
    // The profile answer is returned exactly as read, a read failure included.
    co_return response->json_as<McProfileResponse>();
}

}  // namespace kestrovane
