// Switching the game mods folder to a built-in profile before a launch.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace kestrovane {

// The mod names a profile id keeps enabled; empty for unknown ids.
std::span<const std::string_view> keep_list(std::string_view profile_id);

// Kept: equal to an item, or starting with an item without its ".jar".
bool is_kept(std::string_view file_name, std::span<const std::string_view> keep);

// One rename of a profile switch, both names in the listing's narrow form.
struct ModRename {
    std::string from;
    std::string to;
};

// The renames that switch `entries` (names of one folder, in listing order)
// to `keep`: each ".jar" that is not kept to ".jar.disabled", each kept
// ".jar.disabled" to ".jar".
std::vector<ModRename> plan_renames(const std::vector<std::string>& entries, std::span<const std::string_view> keep);

// Fails, naming both entries, when two renames would put two files on one
// name (as the file system matches names): both on one new name, or one onto
// the name of another entry the switch moves as well. A file that keeps its
// name is no obstacle: a rename onto it replaces it.
Result<void> check_renames(const std::vector<ModRename>& renames);

// Disables every ".jar" that is not kept and enables every kept
// ".jar.disabled" in `mods_dir`, renaming each entry under the name it is
// stored by. Every rename is worked out and checked first, so a switch that
// would put two files on one name renames nothing. A missing folder is left
// alone; a failed listing or rename fails with the OS text, keeping the
// renames before it.
Result<void> apply_profile(const std::filesystem::path& mods_dir, std::span<const std::string_view> keep);

}  // namespace kestrovane
