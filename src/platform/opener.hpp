// Opening a folder, file or address with the desktop's default handler.
#pragma once

#include <string>

#include "lib/result.hpp"

namespace kestrovane::platform {

// `target` is a local path or an absolute URI; a failure is the opener's own text.
Result<void> open_with_default_handler(const std::string& target);

}  // namespace kestrovane::platform
