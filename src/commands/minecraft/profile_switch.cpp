#include "commands/minecraft/profile_switch.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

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

std::vector<ModRename> plan_renames(const std::vector<std::string>& entries, std::span<const std::string_view> keep) {
    // Names are worked on as stored: the suffixes are ASCII, so cutting and
    // appending them keeps every other byte of a name as it was.
    std::vector<ModRename> renames;
    for (const std::string& name : entries) {
        if (name.ends_with(jar) && !is_kept(name, keep)) {
            renames.push_back({name, without_every(name, jar) + std::string(disabled_jar)});
        } else if (name.ends_with(disabled_jar) && is_kept(name, keep)) {
            renames.push_back({name, without_every(name, disabled_jar) + std::string(jar)});
        }
    }
    return renames;
}

Result<void> check_renames(const std::vector<ModRename>& renames) {
    auto less = [](std::string_view a, std::string_view b) { return platform::compare_file_names(a, b) < 0; };
    // Every name a rename starts from or ends on, with the rename that holds it.
    std::map<std::string_view, const ModRename*, decltype(less)> held(less);
    for (const ModRename& rename : renames) held.emplace(rename.from, &rename);
    for (const ModRename& rename : renames) {
        auto [holder, fresh] = held.emplace(rename.to, &rename);
        if (fresh) continue;
        auto quoted = [](std::string_view name) { return "`" + platform::to_valid_utf8(name) + "`"; };
        const ModRename& other = *holder->second;
        if (platform::compare_file_names(other.to, rename.to) == 0) {
            return fail("The profile switch would rename both " + quoted(other.from) + " and " +
                        quoted(rename.from) + " to " + quoted(rename.to) + ", so it renamed nothing");
        }
        return fail("The profile switch would rename " + quoted(rename.from) + " to " + quoted(rename.to) +
                    ", the name of " + quoted(other.from) + ", which it renames too, so it renamed nothing");
    }
    return {};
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
    const std::vector<ModRename> renames = plan_renames(entries, keep);
    if (auto checked = check_renames(renames); !checked) return checked;
    for (const ModRename& rename : renames) {
        auto moved = platform::rename(platform::entry_path(mods_dir, rename.from),
                                      platform::entry_path(mods_dir, rename.to));
        if (!moved) return moved;
    }
    return {};
}

}  // namespace kestrovane
