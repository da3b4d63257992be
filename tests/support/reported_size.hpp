// The length the system reports for a path, folders included, read through
// the system's own calls (stat on POSIX, the handle's file information on
// Windows), for comparing with what a listing answers.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kestrovane::testing {

// Follows links; throws when the system refuses.
std::uint64_t reported_size(const std::filesystem::path& path);

}  // namespace kestrovane::testing
