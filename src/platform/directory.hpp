// Reading a folder's entries in the order the operating system lists them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "lib/result.hpp"

namespace kestrovane::platform {

// Calls `visit` with each entry's name (".", ".." excluded) until it answers
// false. Opening the folder or reading an entry fails with the OS text; a
// folder path holding a NUL character fails with `nul_in_path` (files.hpp).
Result<void> for_each_entry(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& visit);

// Calls `visit` the same way, but passes over entries that cannot be read
// instead of failing: after a failed read it reads on, and stops only when the
// next read fails as well. Answers false when the folder cannot be opened
// (its path holding a NUL character included), true otherwise.
bool for_each_readable_entry(const std::filesystem::path& folder,
                             const std::function<bool(const std::string&)>& visit);

}  // namespace kestrovane::platform
