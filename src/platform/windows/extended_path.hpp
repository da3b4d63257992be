// The form in which the Windows layer hands a path to the system's file
// calls. Built only on Windows.
#pragma once
#ifdef _WIN32
#include <filesystem>
#include <string>

namespace kestrovane::platform::windows {

// An absolute path in the extended-length form ("\\?\C:\..." for a drive,
// "\\?\UNC\server\share\..." for a network path), which lifts the system's
// limit of 260 characters. The path is first made absolute and normalised
// as the system itself would (forward slashes become backslashes, "." and
// ".." are resolved, a relative path is taken against the current folder),
// since the extended form is handed on without any of that. A path already
// in the extended or device form ("\\?\", "\\.\") and the empty path are
// left as they are.
std::wstring extended_path(const std::filesystem::path& path);

}  // namespace kestrovane::platform::windows
#endif
