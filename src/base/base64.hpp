// Standard base64 (RFC 4648 alphabet, with padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrovane {

std::string to_base64(std::string_view bytes);
// None unless `text` is canonical base64 as a whole: padded, with no spare bits set.
std::optional<std::string> from_base64(std::string_view text);

}  // namespace kestrovane
