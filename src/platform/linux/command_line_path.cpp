#include "platform/command_line_path.hpp"

#include "platform/folders.hpp"

namespace kestrovane::platform {

// Java on Linux takes its arguments as the bytes they are.
Result<std::string> command_line_path(const std::filesystem::path& path) { return path_text(path); }

Result<std::filesystem::path> command_line_program(const std::filesystem::path& program) { return program; }

}  // namespace kestrovane::platform
