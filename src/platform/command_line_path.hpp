// A path as a command line hands it to Java, or to unzip for Java's natives.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace kestrovane::platform {

// The text of `path` for one item of a command line: `path_text`, UTF-8 as
// every argument is. Java's launcher and unzip on Windows read their
// arguments in the ANSI code page, not as the UTF-16 they travel in, so there
// a path that code page cannot spell exactly is given as the system's short
// name for it instead, and fails, naming the path, when the system has none
// that the code page can spell (short names turned off, or nothing at the
// path). Every other path, and every path on Linux, is `path_text` unchanged.
Result<std::string> command_line_path(const std::filesystem::path& path);

// The program of such a command line, by the same rule: Java finds its own
// files from its own path, which it also reads in the ANSI code page. On
// Linux, and wherever the code page spells it, `program` unchanged.
Result<std::filesystem::path> command_line_program(const std::filesystem::path& program);

}  // namespace kestrovane::platform
