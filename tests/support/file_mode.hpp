// A file's POSIX permission bits, read and set for tests of files kept for
// this user alone. Windows has no such bits: windows/support/file_mode.cpp
// throws, so tests using these skip on Windows first.
#pragma once

#include <filesystem>

namespace kestrovane::testing {

// The permission bits (mode & 0777), following links; throws when the system refuses.
unsigned file_mode(const std::filesystem::path& path);
void set_file_mode(const std::filesystem::path& path, unsigned mode);

}  // namespace kestrovane::testing
