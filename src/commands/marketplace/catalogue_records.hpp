// The answers the catalogue commands read and never pass on as they are, and
// the performance-mod status they write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"
#include "models/marketplace_mod.hpp"
#include "models/modrinth.hpp"

namespace kestrovane {

// One raw element of a Modrinth search answer's `hits`.
struct ModrinthHit {
    std::string project_id;
    std::string slug;
    std::string title;
    std::string description;
    std::string author;
    std::int64_t downloads = 0;
    std::optional<std::string> icon_url;
    std::vector<std::string> categories;
};

struct ModrinthSearchResponse {
    std::vector<ModrinthHit> hits;
};

// The marketplace's list answer.
struct ModsResponse {
    std::vector<MarketplaceMod> mods;
};

struct PerfModStatus {
    std::string slug;
    std::string name;
    bool installed = false;
    std::optional<std::string> version;  // never filled: always written as null
};

// A hit as the Browse page shows it: the download count cut to its low 32
// bits, the kind of mod told by its categories.
ModrinthSearchResult search_result_from_hit(ModrinthHit hit);

}  // namespace kestrovane

template <>
struct kestrovane::json::Record<kestrovane::ModrinthHit> {
    static constexpr std::string_view name = "ModrinthHit";
    static constexpr auto fields = std::tuple{
        field("project_id", &ModrinthHit::project_id),
        field("slug", &ModrinthHit::slug),
        field("title", &ModrinthHit::title),
        field("description", &ModrinthHit::description),
        field("author", &ModrinthHit::author),
        field("downloads", &ModrinthHit::downloads),
        field("icon_url", &ModrinthHit::icon_url),
        field("categories", &ModrinthHit::categories),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::ModrinthSearchResponse> {
    static constexpr std::string_view name = "ModrinthSearchResponse";
    static constexpr auto fields = std::tuple{field("hits", &ModrinthSearchResponse::hits)};
};

template <>
struct kestrovane::json::Record<kestrovane::ModsResponse> {
    static constexpr std::string_view name = "ModsResponse";
    static constexpr auto fields = std::tuple{field("mods", &ModsResponse::mods)};
};

template <>
struct kestrovane::json::Record<kestrovane::PerfModStatus> {
    static constexpr std::string_view name = "PerfModStatus";
    static constexpr auto fields = std::tuple{
        field("slug", &PerfModStatus::slug),
        field("name", &PerfModStatus::name),
        field("installed", &PerfModStatus::installed),
        field("version", &PerfModStatus::version),
    };
};
