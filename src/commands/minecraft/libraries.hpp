// Single libraries of a version file: whether one applies here and where its
// jar lies, and unpacking native-library jars.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "commands/minecraft/version_json.hpp"
#include "platform/launch_facts.hpp"

namespace kestrovane {

// Whether the library's rules let it be used on the system named `os_name`.
bool library_applies(const Library& library, std::string_view os_name);

// The jar's path under `mc_dir`/libraries, its relative path appended to that
// folder even when it reads as absolute; none when the rules exclude the
// library, the path cannot be formed from its name, or nothing is there.
// Fails when a ".." of the path climbs out of the folder.
Result<std::optional<std::filesystem::path>> resolve_library_path(const std::filesystem::path& mc_dir,
                                                                  const Library& library, std::string_view os_name);

// "group:artifact" of a name with at least two ":"-separated parts.
std::optional<std::string_view> library_key(std::string_view name);

bool is_native_jar(std::string_view path_text, const platform::LaunchFacts& facts);

// Unpacks every native-library jar of `jars`, in order, into `natives_dir`
// with `unzip`, each path as `platform::command_line_path` gives it; a path
// it cannot give is passed over. Nothing it meets is a failure.
void extract_natives(const std::vector<std::filesystem::path>& jars, const std::filesystem::path& natives_dir,
                     const platform::LaunchFacts& facts);

}  // namespace kestrovane
