// Where the application's own pages come from: the embedded file set, served
// under app://localhost; in a development build (the KESTROVANE_DEV_BUILD
// build option) the front end's development server at `devUrl` instead. The
// bridge counts only pages of that one origin as the application's own.
#pragma once

#include <string>
#include <string_view>

#include "shell/web_address.hpp"

namespace kestrovane::shell {

struct PageSource {
    std::string origin;  // "app://localhost", or the development server's origin
    std::string base;    // what the configured windows' urls are relative to, ending in "/"
    // The pages WebKit places the shell's scripts (the bridge among them)
    // into: "app://localhost/*", or "http://localhost/*" for the server.
    // WebKit's patterns name no port, so there it is every port of the host.
    std::string script_pattern;
};

// Whether this program was built as a development build.
bool development_build();

// The shell's own pages, or in a development build the development server's.
PageSource page_source(bool development, const WebAddress& dev_url);

// The address a configured window loads: its `url` ("index.html") under `source`.
std::string page_address(const PageSource& source, std::string_view url);

}  // namespace kestrovane::shell
