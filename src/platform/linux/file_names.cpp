#include "platform/folders.hpp"

namespace kestrovane::platform {

bool system_keeps_name(std::string_view) { return true; }

std::weak_ordering compare_file_names(std::string_view a, std::string_view b) { return a <=> b; }

}  // namespace kestrovane::platform
