// A file's modification time in whole seconds since 1970, read and set
// through the system's own calls (utimensat on POSIX, SetFileTime on Windows).
#pragma once

#include <cstdint>
#include <filesystem>

namespace kestrovane::testing {

std::int64_t modified_seconds(const std::filesystem::path& path);
// Throws when the system refuses.
void set_modified_seconds(const std::filesystem::path& path, std::int64_t seconds);

}  // namespace kestrovane::testing
