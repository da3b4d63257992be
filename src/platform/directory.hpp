// Reading a folder's entries in the order the operating system lists them.
//
// Entry names arrive in the platform's narrow form, which holds every name
// the system can store and converts back unchanged: the bytes as stored on
// Linux, WTF-8 on Windows (utf8.hpp). Either form is valid UTF-8 exactly when
// the name is valid Unicode, so `is_valid_utf8` tells a name that Unicode text
// can spell, and thus a command can be given, from one it cannot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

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

// The name of the entry of `folder` that `name` reaches, when that entry is
// stored under another name: Windows also finds an entry by its 8.3 short
// name, so "SODI~5HQ.jar" may reach "sodium-extra-0.6.jar". None when
// nothing lies there or the entry's own name is `name` (as the file system
// matches names); always none on Linux, where an entry has one name.
std::optional<std::string> other_name_reached(const std::filesystem::path& folder, std::string_view name);

// The narrow text that, followed by a listed name, is that entry's own path,
// for the narrow `file_status` (files.hpp). On Windows it is the folder in
// the extended-length form, so the name is read exactly as listed: the
// system never strips a trailing dot or blank from it nor takes it for a
// device.
std::string entry_prefix(const std::filesystem::path& folder);

// A path from text in the platform's narrow form.
std::filesystem::path path_from_narrow(std::string_view text);

// The path of an entry that a listing of `folder` named, exactly as listed.
inline std::filesystem::path entry_path(const std::filesystem::path& folder, std::string_view name) {
    return path_from_narrow(entry_prefix(folder).append(name));
}

}  // namespace kestrovane::platform
