// The link-opening facility's rule for addresses it hands to the desktop.
#pragma once

#include <string_view>

namespace kestrovane::shell {

// True when `target` begins with "mailto:", "tel:", "http://" or "https://",
// followed by one word character (a letter, digit or underscore) and at least
// one more character on the same line.
bool may_open(std::string_view target);

}  // namespace kestrovane::shell
