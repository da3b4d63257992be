// Modrinth projects and versions as the front end receives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace kestrovane {

// One search hit as the Browse page shows it.
struct ModrinthSearchResult {
    // The project id with "modrinth_" in front, while project_id keeps it bare: project "abc"
    // gives id "modrinth_abc".
    std::string id;  // "modrinth_" + project id
    std::string name;
    std::string author;
    std::string description;
    // Unsigned 32 bits, the same width as MarketplaceMod's download_count.
    std::uint32_t download_count = 0;
    std::optional<std::string> icon_url;
    std::string source;    // always "modrinth"
    std::string mod_type;  // "fabric", "forge" or "mod"
    std::string project_id;
    std::string slug;
};

// One file of a version: where it is fetched from, its name, whether it is flagged primary, and
// its size.
struct ModrinthVersionFile {
    std::string url;
    std::string filename;
    bool primary = false;
    std::uint64_t size = 0;
};

// One release of a project, tied back to it through project_id, with its game versions, its
// loaders and any number of files.
struct ModrinthVersion {
    std::string id;
    std::string name;
    std::string project_id;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    std::vector<ModrinthVersionFile> files;
};

}  // namespace kestrovane

// Each Record specialization names the type and pairs every member with an explicit JSON key, so
// renaming a member leaves its key as it is until the key is changed too.
template <>
struct kestrovane::json::Record<kestrovane::ModrinthSearchResult> {
    static constexpr std::string_view name = "ModrinthSearchResult";
    static constexpr auto fields = std::tuple{
        field("id", &ModrinthSearchResult::id),
        field("name", &ModrinthSearchResult::name),
        field("author", &ModrinthSearchResult::author),
        field("description", &ModrinthSearchResult::description),
        field("download_count", &ModrinthSearchResult::download_count),
        field("icon_url", &ModrinthSearchResult::icon_url),
        field("source", &ModrinthSearchResult::source),
        field("mod_type", &ModrinthSearchResult::mod_type),
        field("project_id", &ModrinthSearchResult::project_id),
        field("slug", &ModrinthSearchResult::slug),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::ModrinthVersionFile> {
    static constexpr std::string_view name = "ModrinthVersionFile";
    static constexpr auto fields = std::tuple{
        field("url", &ModrinthVersionFile::url),
        field("filename", &ModrinthVersionFile::filename),
        field("primary", &ModrinthVersionFile::primary),
        field("size", &ModrinthVersionFile::size),
    };
};

// The files key holds a list of ModrinthVersionFile, whose own Record above supplies the keys of
// each element.
template <>
struct kestrovane::json::Record<kestrovane::ModrinthVersion> {
    static constexpr std::string_view name = "ModrinthVersion";
    static constexpr auto fields = std::tuple{
        field("id", &ModrinthVersion::id),
        field("name", &ModrinthVersion::name),
        field("project_id", &ModrinthVersion::project_id),
        field("game_versions", &ModrinthVersion::game_versions),
        field("loaders", &ModrinthVersion::loaders),
        field("files", &ModrinthVersion::files),
    };
};
