// Opening a folder, file or address with the desktop's default handler.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::platform {

inline constexpr std::string_view nul_in_target = "The path holds a NUL character";

// `target` is a local path or an absolute URI; a failure is the opener's own
// text. A target holding a NUL character is refused with `nul_in_target`.
Result<void> open_with_default_handler(const std::string& target);

}  // namespace kestrovane::platform
