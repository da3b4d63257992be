// UTF-8 validity and repair, for names that come from the file system.
#pragma once

#include <string>
#include <string_view>

namespace kestrovane::platform {

bool is_valid_utf8(std::string_view text);
// Replaces every invalid sequence with U+FFFD.
std::string to_valid_utf8(std::string_view text);

}  // namespace kestrovane::platform
