// One mod of the maker's marketplace, as the service sends it and the front
// end receives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.hpp"

namespace kestrovane {

struct MarketplaceMod {
    std::string id;  // sent back as `modId` to download it
    std::string name;
    std::string author;
    std::string description;
    std::string mod_type;  // any text the service gives
    std::uint32_t download_count = 0;
    std::optional<std::string> thumbnail_url;
};

}  // namespace kestrovane

template <>
struct kestrovane::json::Record<kestrovane::MarketplaceMod> {
    static constexpr std::string_view name = "MarketplaceMod";
    static constexpr auto fields = std::tuple{
        field("id", &MarketplaceMod::id),
        field("name", &MarketplaceMod::name),
        field("author", &MarketplaceMod::author),
        field("description", &MarketplaceMod::description),
        field("mod_type", &MarketplaceMod::mod_type),
        field("download_count", &MarketplaceMod::download_count),
        field("thumbnail_url", &MarketplaceMod::thumbnail_url),
    };
};
