// The name of the temporary file an atomic write goes through before it is
// renamed over its target, and the clearing away of those a program that was
// killed or lost its power left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kestrovane::platform {

namespace fs = std::filesystem;

// A fresh name in `target`'s folder, of a short length of its own so that a
// target whose name is as long as the file system allows can still be written.
// It never ends in ".jar" or ".disabled", so a left-over temporary file is
// never taken for a mod.
fs::path temporary_beside(const fs::path& target);

// Whether `name` has the very form `temporary_beside` gives its names.
bool is_temporary_name(std::string_view name);

// Removes from `folder` every file of that form last written before
// `written_before` (seconds since 1970). A younger one may belong to a copy
// of the program that is still writing it, and stays; anything that cannot be
// listed, read or removed is left as it is.
void remove_temporaries_written_before(const fs::path& folder, std::int64_t written_before);

}  // namespace kestrovane::platform
