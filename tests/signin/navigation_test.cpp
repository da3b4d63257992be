// The navigation check of the sign-in window and the code it finds.
#include "commands/oauth/navigation_check.hpp"

#include <gtest/gtest.h>

#include "commands/oauth/authorization_address.hpp"
#include "support/generous_wait.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::wait_for;

// An address and the code expected from it; std::nullopt means no code is found, or, in
// received_after, that nothing is sent.
struct ExtractCase {
    const char* address;
    std::optional<std::string> code;
};

// The value runs from the marker to the next '&' or to the end: in "?a=1&code=second?code=first&z"
// the "?code=" match is taken first, giving "first", while "#code=" and "mycode=" never match.
TEST(ExtractCodeFromRedirect, TakesTheFirstMarkerUpToTheNextAmpersand) {
    const ExtractCase cases[] = {
        {"https://login.live.com/oauth20_desktop.srf?code=M.C5_BAY.2.U.abc&lc=1033", "M.C5_BAY.2.U.abc"},
        {"https://login.live.com/oauth20_desktop.srf?lc=1033&code=M.C5_BAY.end", "M.C5_BAY.end"},
        {"https://login.live.com/oauth20_desktop.srf?code=&lc=1033", ""},
        {"https://login.live.com/oauth20_desktop.srf?code=", ""},
        // Never percent-decoded.
        {"https://login.live.com/oauth20_desktop.srf?code=a%2Bb%3D&lc=1", "a%2Bb%3D"},
        // "?code=" wins over an earlier "&code=".
        {"https://x.test/p?a=1&code=second?code=first&z", "first"},
        {"https://login.live.com/oauth20_desktop.srf#code=frag", std::nullopt},
        {"https://login.live.com/oauth20_desktop.srf?error=access_denied", std::nullopt},
        {"https://login.live.com/oauth20_desktop.srf?mycode=1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Streaming the address names the failing case in the test output.
        EXPECT_EQ(extract_code_from_redirect(c.address), c.code) << c.address;
    }
}

class NavigationCheck : public ::testing::Test {
protected:
    // What the sign-in task would receive after these navigations and the
    // window closing: the code, or none when the channel closed unsent.
    std::optional<std::string> received_after(std::initializer_list<std::string> addresses) {
        auto [sender, receiver] = make_code_channel(runtime.executor());
        {
            // The slot holds the sender and ends with this block before the wait, so when nothing
            // was sent the receiver sees the channel closed instead of running out the wait.
            CodeSlot slot(std::move(sender));
            for (const auto& address : addresses) check_navigation(slot, address);
        }
        CodeWait wait = wait_for(runtime, receiver.receive(kestrovane::testing::generous_wait));
        if (wait.outcome == CodeWait::Outcome::code) return wait.code;
        // Any outcome other than a code or a closed channel, such as the wait running out, fails
        // the test.
        EXPECT_EQ(wait.outcome, CodeWait::Outcome::closed);
        return std::nullopt;
    }

    Runtime runtime{2, 1};
};

// A code is sent only when the address holds oauth20_desktop somewhere and carries a code marker;
// the authorize address with a code sends nothing.
TEST_F(NavigationCheck, SendsOnlyCodesOfTheDesktopRedirect) {
    const ExtractCase cases[] = {
        {"https://login.live.com/oauth20_desktop.srf?code=M.C5_BAY.abc&lc=1033", "M.C5_BAY.abc"},
        {"https://login.live.com/oauth20_desktop.srf?lc=1033&code=M.C5_BAY.end", "M.C5_BAY.end"},
        {"https://login.live.com/oauth20_desktop.srf?code=&lc=1033", ""},
        // Both words are needed, in either order.
        {"https://login.live.com/other?code=x&back=oauth20_desktop", "x"},
        {"https://login.live.com/oauth20_authorize.srf?code=x", std::nullopt},
        // Both words, but no marker.
        {"https://login.live.com/oauth20_desktop.srf#code=frag", std::nullopt},
        {"https://login.live.com/oauth20_desktop.srf?error=access_denied&error_description=x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(received_after({c.address}), c.code) << c.address;
    }
}

TEST_F(NavigationCheck, TheAuthorizationAddressItselfCarriesNoCode) {
    Settings settings = compiled_settings();
    EXPECT_EQ(received_after({authorization_url(settings).value()}), std::nullopt);
}

// The first address carries no code and uses nothing up; once "first" is sent, the later code is
// dropped.
TEST_F(NavigationCheck, OnlyTheFirstCodeIsSent) {
    EXPECT_EQ(received_after({"https://login.live.com/oauth20_authorize.srf?client_id=1",
                              "https://login.live.com/oauth20_desktop.srf?code=first",
                              "https://login.live.com/oauth20_desktop.srf?code=second"}),
              "first");
}

}  // namespace
