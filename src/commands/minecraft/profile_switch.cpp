#include "commands/minecraft/profile_switch.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/directory.hpp"
#include "platform/files.hpp"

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

Result<void> apply_profile(const fs::path& mods_dir, std::span<const std::string_view> keep) {
    if (!platform::exists(mods_dir)) return {};
    // The whole listing comes first, so renamed entries are never met twice.
    std::vector<std::string> entries;
    auto listed = platform::for_each_entry(mods_dir, [&](const std::string& name) {
        entries.push_back(name);
        return true;
    });
    if (!listed) return listed;
    // Names are worked on as stored: the suffixes are ASCII, so cutting and
    // appending them keeps every other byte of a name as it was.
    std::set<std::string, std::less<>> made;
    for (const std::string& name : entries) {
        std::string renamed;
        if (name.ends_with(jar) && !is_kept(name, keep)) {
            renamed = without_every(name, jar) + std::string(disabled_jar);
        } else if (name.ends_with(disabled_jar) && is_kept(name, keep)) {
            renamed = without_every(name, disabled_jar) + std::string(jar);
        } else {
            continue;
        }
        // "x.jar" and "x.jar.jar" both become "x.jar.disabled": the second
        // would replace the first's file, so it stays as it is.
        if (made.contains(renamed)) continue;
        auto moved = platform::rename(platform::entry_path(mods_dir, name), platform::entry_path(mods_dir, renamed));
        if (!moved) return moved;
        made.insert(std::move(renamed));
    }
    return {};
}

}  // namespace kestrovane
