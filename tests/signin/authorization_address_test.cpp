// The address the sign-in window starts at.
#include "commands/oauth/authorization_address.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane;

// Both forms keep the parameter order client_id, response_type, redirect_uri, scope and
// percent-encode the redirect; only the text form leaves the blank in the scope, while the parsed
// URL encodes it as %20. The redirect address is the sign-in base plus /oauth20_desktop.srf.
TEST(AuthorizationAddress, IsComposedInOrderAndParsedWithTheScopeBlankEncoded) {
    Settings settings = compiled_settings();
    settings.signin_client_id = "00000000402b5328";
    EXPECT_EQ(authorization_address_text(settings),
              "https://login.live.com/oauth20_authorize.srf?client_id=00000000402b5328&response_type=code"
              "&redirect_uri=https%3A%2F%2Flogin.live.com%2Foauth20_desktop.srf&scope=XboxLive.signin offline_access");
    EXPECT_EQ(authorization_url(settings).value(),
              "https://login.live.com/oauth20_authorize.srf?client_id=00000000402b5328&response_type=code"
              "&redirect_uri=https%3A%2F%2Flogin.live.com%2Foauth20_desktop.srf&scope=XboxLive.signin%20offline_access");
    EXPECT_EQ(desktop_redirect_address(settings), "https://login.live.com/oauth20_desktop.srf");
}

TEST(AuthorizationAddress, ABaseThatIsNoWebAddressIsRefused) {
    // An empty base, one without a scheme and a scheme-relative one are each refused with the same
    // message.
    for (const char* base : {"", "login.live.com", "//login.live.com"}) {
        Settings settings = compiled_settings();
        settings.signin_base = base;
        auto url = authorization_url(settings);
        ASSERT_FALSE(url) << base;
        EXPECT_EQ(url.error(), "Invalid auth URL");
    }
}

}  // namespace
