// Request addresses: what the client accepts, and the encoders that callers use
// to build query strings and form bodies.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace kestrovane::http {

struct Address {
    std::string url;     // as handed to the transfer: escaped as a URL parser would
    std::string scheme;  // "http" or "https"
    std::string host;    // for error texts: never the path or query, which may carry secrets
};

// Parses an absolute http or https address the way a web URL parser does:
// surrounding blanks and control characters are dropped, tabs and newlines
// removed, the scheme lower-cased, backslashes before the query read as
// slashes, the fragment dropped, and the characters that may not appear raw
// in a path or query percent-encoded (a double quote in a query becomes %22;
// brackets, "%" and everything else printable stay). Any other scheme fails.
Result<Address> parse_address(std::string_view text);

// The lower-case scheme with its indefinite article, for error texts: "a
// file", "an ftp".
std::string with_article(std::string_view scheme);

// The host of an address for error texts, or "" when there is none.
std::string host_of(std::string_view url);

// Percent-encodes every byte except ASCII letters, digits and "-._~"
// (a blank becomes %20), for values placed into a query string.
std::string percent_encode(std::string_view text);

// application/x-www-form-urlencoded: "k=v&k2=v2", blanks as "+".
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace kestrovane::http
