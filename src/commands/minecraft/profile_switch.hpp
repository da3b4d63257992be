// Switching the game mods folder to a built-in profile before a launch.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane {

// The mod names a profile id keeps enabled; empty for unknown ids.
std::span<const std::string_view> keep_list(std::string_view profile_id);

// Kept: equal to an item, or starting with an item without its ".jar".
bool is_kept(std::string_view file_name, std::span<const std::string_view> keep);

// Disables every ".jar" that is not kept and enables every kept
// ".jar.disabled" in `mods_dir`, renaming each entry under the name it is
// stored by, and never two of them onto one name. A missing folder is left
// alone; a failed listing or rename fails with the OS text, keeping the
// renames before it.
Result<void> apply_profile(const std::filesystem::path& mods_dir, std::span<const std::string_view> keep);

}  // namespace kestrovane
