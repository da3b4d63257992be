// The signed-in game account, and what the page is told about it.
#pragma once

#include <string>

#include "json/record.hpp"

namespace kestrovane {

struct MinecraftProfile {
    std::string username;
    std::string uuid;
    std::string access_token;  // never logged, printed or sent to the page
};

// The account as the page sees it: never the token.
struct AccountAnswer {
    std::string username;
    std::string uuid;
};

inline AccountAnswer account_answer(const MinecraftProfile& profile) { return {profile.username, profile.uuid}; }

}  // namespace kestrovane

template <>
struct kestrovane::json::Record<kestrovane::MinecraftProfile> {
    static constexpr std::string_view name = "MinecraftProfile";
    static constexpr auto fields = std::tuple{
        field("username", &MinecraftProfile::username),
        field("uuid", &MinecraftProfile::uuid),
        field("access_token", &MinecraftProfile::access_token),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::AccountAnswer> {
    static constexpr std::string_view name = "AccountAnswer";
    static constexpr auto fields = std::tuple{
        field("username", &AccountAnswer::username),
        field("uuid", &AccountAnswer::uuid),
    };
};
