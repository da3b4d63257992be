/*
 * Builds the sign-in authorization address from the configured sign-in base and client id.
 */
#include "commands/oauth/authorization_address.hpp"

#include "http/url.hpp"

namespace kestrovane {

std::string authorize_address(const Settings& settings) { return settings.signin_base + "/oauth20_authorize.srf"; }

std::string desktop_redirect_address(const Settings& settings) {
    return settings.signin_base + "/oauth20_desktop.srf";
}

std::string authorization_address_text(const Settings& settings) {
    // Only the redirect address is percent-encoded; the client id and the scope, with its space,
    // are appended as written.
    return authorize_address(settings) + "?client_id=" + settings.signin_client_id +
           "&response_type=code&redirect_uri=" + http::percent_encode(desktop_redirect_address(settings)) +
           "&scope=XboxLive.signin offline_access";
}

// The text is parsed back before it is returned; any parse failure becomes the single text
// "Invalid auth URL".
Result<std::string> authorization_url(const Settings& settings) {
    auto parsed = http::parse_address(authorization_address_text(settings));
    if (!parsed) return fail("Invalid auth URL");
    return std::move(parsed->url);
}

}  // namespace kestrovane
