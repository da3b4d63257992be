// Web addresses as the configuration uses them: an http or https scheme, a
// host and an optional port.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::shell {

struct WebAddress {
    std::string scheme;  // lower case
    std::string host;
    int port = -1;       // -1: the scheme's default
    std::string path;

    // "scheme://host[:port]"
    std::string origin() const;
};

Result<WebAddress> parse_web_address(std::string_view text);

}  // namespace kestrovane::shell
