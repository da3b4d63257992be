// Service addresses and identities fixed when the program is built (set from
// CMake cache variables). Code under test receives a Settings value, so tests
// point it at 127.0.0.1; only the command harness may override it from the
// environment.
#pragma once

#include <string>

namespace kestrovane {

struct Settings {
    std::string modrinth_api_base;
    std::string modrinth_contact_domain;
    std::string modrinth_user_agent;
    std::string marketplace_base;
    // The server of the Modrinth icon addresses, admitted by the page policy.
    std::string modrinth_image_origin;
    // The front end's development server.
    std::string dev_url;
};

// The values compiled into this build.
Settings compiled_settings();

}  // namespace kestrovane
