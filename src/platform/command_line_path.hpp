// A path as the game's command line hands it to Java.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace kestrovane::platform {

// The text of `path` for one item of the game's command line: `path_text`,
// UTF-8 as every argument is. Java's launcher on Windows reads its arguments
// in the ANSI code page, not as the UTF-16 they travel in, so there a path
// that code page cannot spell exactly is given as the system's short name
// for it instead, and fails, naming the path, when the system has none that
// the code page can spell (short names turned off, or nothing at the path).
// Every other path, and every path on Linux, is `path_text` unchanged.
Result<std::string> command_line_path(const std::filesystem::path& path);

}  // namespace kestrovane::platform
