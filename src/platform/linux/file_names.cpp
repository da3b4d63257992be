#include "platform/folders.hpp"

namespace kestrovane::platform {

bool system_keeps_name(std::string_view) { return true; }

// NAME_MAX: the longest name ext4, Btrfs and XFS hold, in bytes.
bool name_fits_file_system(std::string_view name) { return name.size() <= 255; }

std::weak_ordering compare_file_names(std::string_view a, std::string_view b) { return a <=> b; }

}  // namespace kestrovane::platform
