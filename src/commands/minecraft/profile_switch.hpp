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

// One entry of the game mods folder, named in the listing's narrow form.
struct ModEntry {
    std::string name;
    bool is_file = false;  // a regular file, links followed
};

// One rename of a profile switch, both names in the listing's narrow form.
struct ModRename {
    std::string from;
    std::string to;
};

// The renames that switch the files among `entries` (one folder, in listing
// order) to `keep`: each ".jar" that is not kept to ".jar.disabled", each
// kept ".jar.disabled" to ".jar". Any other kind of entry is left alone.
std::vector<ModRename> plan_renames(const std::vector<ModEntry>& entries, std::span<const std::string_view> keep);

// Fails, naming the entries, when a rename of `renames` could not be done
// as planned among `entries`: its new name is too long for the file system,
// two files would end on one name (as the file system matches names: both
// on one new name, or one onto the name of another entry the switch moves as
// well), or the new name is held by an entry that is not a file. A file that
// keeps its name is no obstacle: a rename onto it replaces it.
Result<void> check_renames(const std::vector<ModRename>& renames, const std::vector<ModEntry>& entries);

// Disables every ".jar" file that is not kept and enables every kept
// ".jar.disabled" file in `mods_dir`, renaming each under the name it is
// stored by. Every rename is worked out and checked first, also against the
// entries a new name reaches through a short name, so a switch that could
// not be done whole renames nothing. A missing folder is left alone; a
// failed listing or rename fails with the OS text, keeping the renames
// before it.
Result<void> apply_profile(const std::filesystem::path& mods_dir, std::span<const std::string_view> keep);

}  // namespace kestrovane
