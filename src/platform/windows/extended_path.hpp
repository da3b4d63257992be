// The form in which the Windows layer hands a path to the system's file
// calls. Built only on Windows.
#pragma once
#ifdef _WIN32
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrovane::platform::windows {

// An absolute path in the extended-length form ("\\?\C:\..." for a drive,
// "\\?\UNC\server\share\..." for a network path), which lifts the system's
// limit of 260 characters. The path is first made absolute and normalised
// as the system itself would (forward slashes become backslashes, "." and
// ".." are resolved, a relative path is taken against the current folder),
// since the extended form is handed on without any of that. The empty path
// is left as it is, and a device path ("\\.\") stays one.
//
// A path already in the extended form ("\\?\", "\??\"), such as an APPDATA
// of that form with parts joined to it, is never given to the system's
// normalisation, which would also strip a trailing dot or blank from a name:
// a name read from a listing must reach the file as it is. Only what joining
// adds is tidied: forward slashes become backslashes, empty components go,
// and components that are exactly "." or ".." are resolved, never above the
// drive, volume or share. Every other component is kept as written.
std::wstring extended_path(const std::filesystem::path& path);

// Whether `path` is in the extended form already ("\\?\" or "\??\").
bool is_extended(std::wstring_view path);

}  // namespace kestrovane::platform::windows
#endif
