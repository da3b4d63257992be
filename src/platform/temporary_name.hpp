// The name of the temporary file an atomic write goes through before it is
// renamed over its target.
#pragma once

#include <filesystem>

namespace kestrovane::platform {

namespace fs = std::filesystem;

// A fresh name in `target`'s folder, of a short length of its own so that a
// target whose name is as long as the file system allows can still be written.
// It never ends in ".jar" or ".disabled", so a left-over temporary file is
// never taken for a mod.
fs::path temporary_beside(const fs::path& target);

}  // namespace kestrovane::platform
