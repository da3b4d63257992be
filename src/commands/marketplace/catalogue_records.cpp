/*
 * Turns one raw Modrinth search hit into the record the Browse page shows, giving it a prefixed id
 * and a source and telling its kind from its categories.
 */
#include "commands/marketplace/catalogue_records.hpp"

#include <algorithm>

namespace kestrovane {

namespace {

std::string mod_type_of(const std::vector<std::string>& categories) {
    auto has = [&](std::string_view tag) { return std::find(categories.begin(), categories.end(), tag) != categories.end(); };
    // fabric is tested first, so a hit tagged both fabric and forge counts as fabric.
    if (has("fabric")) return "fabric";
    if (has("neoforge") || has("forge")) return "forge";
    return "mod";
}

}  // namespace

ModrinthSearchResult search_result_from_hit(ModrinthHit hit) {
    ModrinthSearchResult result;
    // For example, project AABB gets the id modrinth_AABB, while project_id keeps the bare AABB.
    result.id = "modrinth_" + hit.project_id;
    result.name = std::move(hit.title);
    result.author = std::move(hit.author);
    result.description = std::move(hit.description);
    // Modulo 2^32, negative counts in two's complement.
    result.download_count = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hit.downloads));
    result.icon_url = std::move(hit.icon_url);
    result.source = "modrinth";
    result.mod_type = mod_type_of(hit.categories);
    result.project_id = std::move(hit.project_id);
    result.slug = std::move(hit.slug);
    return result;
}

}  // namespace kestrovane
