// The addresses of the Microsoft account sign-in: where the sign-in window
// starts, and the desktop redirect that brings the authorization code back.
#pragma once

#include <string>

#include "base/result.hpp"
#include "core/settings.hpp"

namespace kestrovane {

std::string authorize_address(const Settings& settings);
// The redirect_uri of the authorization and of the token request.
std::string desktop_redirect_address(const Settings& settings);

// The authorization request as composed, before URL parsing.
std::string authorization_address_text(const Settings& settings);

// The address the sign-in window loads: the composed text parsed as a URL
// (the blank of the scope becomes %20), or "Invalid auth URL".
Result<std::string> authorization_url(const Settings& settings);

}  // namespace kestrovane
