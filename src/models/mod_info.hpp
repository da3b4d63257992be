// One file of the game mods folder as the front end sees it.
#pragma once

#include <cstdint>
#include <string>

#include "json/record.hpp"

namespace kestrovane {

struct ModInfo {
    std::string filename;
    std::uint64_t size = 0;
    std::int64_t last_modified = 0;  // whole seconds since 1970-01-01 UTC, rounded down
    bool enabled = false;            // the name ends with ".jar"
};

}  // namespace kestrovane

template <>
struct kestrovane::json::Record<kestrovane::ModInfo> {
    static constexpr std::string_view name = "ModInfo";
    static constexpr auto fields = std::tuple{
        field("filename", &ModInfo::filename),
        field("size", &ModInfo::size),
        field("last_modified", &ModInfo::last_modified),
        field("enabled", &ModInfo::enabled),
    };
};
