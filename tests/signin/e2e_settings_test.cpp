// What the end-to-end build of the application takes from the environment.
#include "e2e/e2e_settings.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::ScopedEnv;

// Each of the four bases is taken as given but without a trailing slash (".../4001/" becomes
// ".../4001"), and the wait is read in seconds. The client id and relying-party names stay as
// compiled.
TEST(E2eSettings, TheFourBasesAndTheWaitComeFromTheEnvironment) {
    ScopedEnv signin("KESTROVANE_SIGNIN_BASE", "http://127.0.0.1:4001/");
    ScopedEnv xbl("KESTROVANE_XBL_BASE", "http://127.0.0.1:4002");
    ScopedEnv xsts("KESTROVANE_XSTS_BASE", "http://127.0.0.1:4003");
    ScopedEnv game("KESTROVANE_GAME_SERVICES_BASE", "http://127.0.0.1:4004");
    ScopedEnv wait("KESTROVANE_SIGNIN_WAIT_S", "2");
    const Settings compiled = compiled_settings();
    Settings s = e2e_settings_from_env(compiled);
    EXPECT_EQ(s.signin_base, "http://127.0.0.1:4001");
    EXPECT_EQ(s.xbl_base, "http://127.0.0.1:4002");
    EXPECT_EQ(s.xsts_base, "http://127.0.0.1:4003");
    EXPECT_EQ(s.game_services_base, "http://127.0.0.1:4004");
    EXPECT_EQ(s.signin_wait, std::chrono::seconds(2));
    // What names the real services stays.
    EXPECT_EQ(s.signin_client_id, compiled.signin_client_id);
    EXPECT_EQ(s.xbl_relying_party, "http://auth.xboxlive.com");
    EXPECT_EQ(s.game_services_relying_party, "rp://api.minecraftservices.com/");
}

// An empty or unset base keeps the compiled one, and the wait takes only a plain whole number of
// seconds: empty text, words, a negative, a fraction or a trailing blank all leave the compiled
// three minutes.
TEST(E2eSettings, UnsetEmptyOrMalformedValuesLeaveTheCompiledOnes) {
    ScopedEnv signin("KESTROVANE_SIGNIN_BASE", "");
    // Passing nullptr makes ScopedEnv leave the variable unset.
    ScopedEnv xbl("KESTROVANE_XBL_BASE", nullptr);
    const Settings compiled = compiled_settings();
    for (const char* wait : {"", "soon", "-1", "2.5", "3 "}) {
        ScopedEnv wait_env("KESTROVANE_SIGNIN_WAIT_S", wait);
        Settings s = e2e_settings_from_env(compiled);
        EXPECT_EQ(s.signin_wait, std::chrono::minutes(3)) << '"' << wait << '"';
        EXPECT_EQ(s.signin_base, "https://login.live.com");
        EXPECT_EQ(s.xbl_base, "https://user.auth.xboxlive.com");
    }
}

}  // namespace
