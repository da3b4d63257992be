// The account the official launcher has signed in, read from its
// launcher_accounts.json in the game directory. Read only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestrovane {

struct LauncherAccount {
    std::string name;
    std::string id;
    std::optional<std::string> access_token;  // never logged or printed
};

// The active account (or the first, by key); none for any problem.
std::optional<LauncherAccount> get_minecraft_auth(const std::filesystem::path& mc_dir);

}  // namespace kestrovane
