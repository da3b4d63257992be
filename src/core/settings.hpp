// Service addresses and identities fixed when the program is built (set from
// CMake cache variables). Code under test receives a Settings value, so tests
// point it at 127.0.0.1; only the command harness and the end-to-end build of
// the application may override it from the environment.
#pragma once

#include <chrono>
#include <string>

namespace kestrovane {

struct Settings {
    std::string modrinth_api_base;
    std::string modrinth_contact_domain;
    std::string modrinth_user_agent;
    std::string marketplace_base;

    // Microsoft account sign-in and the token chain. The bases are "https://"
    // and the service's host; the relying parties name the services a token
    // is issued for, so they stay the same when a base points elsewhere.
    std::string signin_base;  // authorize page, desktop redirect and token endpoint
    std::string signin_client_id;
    std::string xbl_base;  // Xbox Live user authentication
    std::string xsts_base;
    std::string game_services_base;
    std::string xbl_relying_party;
    std::string game_services_relying_party;
    // How long the sign-in window waits for the authorization code.
    std::chrono::milliseconds signin_wait{std::chrono::minutes(3)};
    // The server of the Modrinth icon addresses, admitted by the page policy.
    std::string modrinth_image_origin;
    // The front end's development server.
    std::string dev_url;
};

// The values compiled into this build.
Settings compiled_settings();

}  // namespace kestrovane
