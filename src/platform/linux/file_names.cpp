#include "platform/folders.hpp"

namespace kestrovane::platform {

bool system_keeps_name(std::string_view) { return true; }

}  // namespace kestrovane::platform
