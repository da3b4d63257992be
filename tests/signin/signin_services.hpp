// The four services of the sign-in on 127.0.0.1, each a recording server of
// its own that answers with the recorded service answers of tests/fixtures,
// and the settings that point the sign-in at them.
#pragma once

#include <string>

#include "core/settings.hpp"
#include "support/http_server.hpp"

namespace kestrovane::testing {

inline constexpr const char* test_client_id = "00000000402b5328";

struct SigninServices {
    SigninServices() {
        signin.on("POST", "/oauth20_token.srf", fixture_reply("msauth-01-oauth20-token-response.json"));
        xbl.on("POST", "/user/authenticate", fixture_reply("msauth-03-xbl-user-authenticate-response.json"));
        xsts.on("POST", "/xsts/authorize", fixture_reply("msauth-05-xsts-authorize-response.json"));
        game.on("POST", "/authentication/login_with_xbox", fixture_reply("msauth-08-login-with-xbox-response.json"));
        game.on("GET", "/minecraft/profile", fixture_reply("msauth-10-minecraft-profile-response.json"));
    }

    // The compiled settings with every base pointing here; the relying
    // parties stay those of the real services.
    Settings settings() const {
        Settings s = compiled_settings();
        s.signin_base = signin.base();
        s.signin_client_id = test_client_id;
        s.xbl_base = xbl.base();
        s.xsts_base = xsts.base();
        s.game_services_base = game.base();
        return s;
    }

    std::string redirect_with_code(const std::string& code) const {
        return signin.base() + "/oauth20_desktop.srf?code=" + code + "&lc=1033";
    }

    std::size_t request_count() const {
        return signin.requests().size() + xbl.requests().size() + xsts.requests().size() + game.requests().size();
    }

    RecordingServer signin;
    RecordingServer xbl;
    RecordingServer xsts;
    RecordingServer game;
};

}  // namespace kestrovane::testing
