#include "commands/minecraft/profile_switch.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "commands/minecraft/rename_refusal.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> performance = {"sodium.jar", "lithium.jar", "ferritecore.jar",
                                                         "modernfix.jar", "starlight.jar"};
constexpr std::array<std::string_view, 3> pvp = {"sodium.jar", "obsidian-hud.jar", "lithium.jar"};

constexpr std::string_view jar = ".jar";
constexpr std::string_view disabled_jar = ".jar.disabled";

std::string without_every(std::string_view name, std::string_view suffix) {
    while (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name);
}

constexpr std::string_view who = "The profile switch";

// The whole listing comes first, so renamed entries are never met twice. An
// entry whose metadata cannot be read is taken for no file and left alone.
Result<std::vector<ModEntry>> list_entries(const fs::path& mods_dir) {
    std::vector<ModEntry> entries;
    auto listed = platform::for_each_entry(mods_dir, [&](const std::string& name) {
        entries.push_back({name, false});
        return true;
    });
    if (!listed) return listed.failure();
    for (ModEntry& entry : entries) {
        auto status = platform::file_status(platform::entry_path(mods_dir, entry.name));
        entry.is_file = status && status->is_regular_file;
    }
    return entries;
}

}  // namespace

std::span<const std::string_view> keep_list(std::string_view profile_id) {
    if (profile_id == "performance") return performance;
    if (profile_id == "pvp") return pvp;
    return {};
}

bool is_kept(std::string_view file_name, std::span<const std::string_view> keep) {
    return std::any_of(keep.begin(), keep.end(), [file_name](std::string_view item) {
        std::string_view stem = item.ends_with(jar) ? item.substr(0, item.size() - jar.size()) : item;
        return file_name == item || file_name.starts_with(stem);
    });
}

std::vector<ModRename> plan_renames(const std::vector<ModEntry>& entries, std::span<const std::string_view> keep) {
    // Names are worked on as stored: the suffixes are ASCII, so cutting and
    // appending them keeps every other byte of a name as it was.
    std::vector<ModRename> renames;
    for (const ModEntry& entry : entries) {
        if (!entry.is_file) continue;
        const std::string& name = entry.name;
        if (name.ends_with(jar) && !is_kept(name, keep)) {
            renames.push_back({name, without_every(name, jar) + std::string(disabled_jar)});
        } else if (name.ends_with(disabled_jar) && is_kept(name, keep)) {
            renames.push_back({name, without_every(name, disabled_jar) + std::string(jar)});
        }
    }
    return renames;
}

Result<void> check_renames(const std::vector<ModRename>& renames, const std::vector<ModEntry>& entries) {
    auto less = [](std::string_view a, std::string_view b) { return platform::compare_file_names(a, b) < 0; };
    // Every name no file may be renamed onto: each name the switch moves a
    // file away from, with that rename, and each entry that is not a file,
    // with none.
    std::map<std::string_view, const ModRename*, decltype(less)> held(less);
    for (const ModEntry& entry : entries) {
        if (!entry.is_file) held.emplace(entry.name, nullptr);
    }
    for (const ModRename& rename : renames) held.emplace(rename.from, &rename);
    for (const ModRename& rename : renames) {
        auto refused = [&](std::string_view why) { return fail(refused_rename(who, rename.from, rename.to, why)); };
        if (!platform::name_fits_file_system(rename.to)) return refused(too_long_a_name);
        auto [holder, fresh] = held.emplace(rename.to, &rename);
        if (fresh) continue;
        if (holder->second == nullptr) return refused(held_by(holder->first, "is not a file"));
        const ModRename& other = *holder->second;
        if (platform::compare_file_names(other.to, rename.to) == 0) {
            return fail(std::string(who) + " would rename both " + quoted_name(other.from) + " and " +
                        quoted_name(rename.from) + " to " + quoted_name(rename.to) + ", so it renamed nothing");
        }
        return refused(held_by(other.from, "it renames too"));
    }
    return {};
}

Result<void> apply_profile(const fs::path& mods_dir, std::span<const std::string_view> keep) {
    if (!platform::exists(mods_dir)) return {};
    auto entries = list_entries(mods_dir);
    if (!entries) return entries.failure();
    const std::vector<ModRename> renames = plan_renames(*entries, keep);
    if (auto checked = check_renames(renames, *entries); !checked) return checked;
    // The listing names every entry by its own name only; a new name may
    // still reach an entry through that entry's short name.
    for (const ModRename& rename : renames) {
        if (auto other = platform::other_name_reached(mods_dir, rename.to)) {
            return fail(refused_rename(who, rename.from, rename.to, short_name_of(*other)));
        }
    }
    for (const ModRename& rename : renames) {
        auto moved = platform::rename(platform::entry_path(mods_dir, rename.from),
                                      platform::entry_path(mods_dir, rename.to));
        if (!moved) return moved;
    }
    return {};
}

}  // namespace kestrovane
