// Reading the files of the game folder that other programs write (the version
// files, the official launcher's accounts).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace kestrovane {

// Far above any real version or accounts file.
inline constexpr std::size_t game_file_limit = 64 * 1024 * 1024;

// The whole file, only when it is a regular file of at most game_file_limit
// bytes: a FIFO, a device or a huge file there fails at once, with a text that
// names the file. The system's own failures (a missing file) are its text alone.
Result<std::string> read_game_file(const std::filesystem::path& file);

}  // namespace kestrovane
