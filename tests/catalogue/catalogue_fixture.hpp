// A player's machine in a temporary folder (APPDATA holds the game directory,
// the configuration folder the mod store), a recording server standing in for
// Modrinth and the marketplace, and the real client.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "http/client.hpp"
#include "support/config_dir.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"

namespace kestrovane::testing {

class Catalogue : public ::testing::Test {
protected:
    TempDir root;
    std::filesystem::path appdata = root / "appdata";
    std::filesystem::path config = root / "config";
    std::filesystem::path game_mods = appdata / ".minecraft" / "mods";
    std::filesystem::path store = config / "Kestrovane/mods";
    ScopedEnv appdata_env{"APPDATA", appdata.c_str()};
    ScopedConfigDir config_env{config};
    // Declared before the client, so the client's kept connections close first.
    RecordingServer server;
    TestServices test{http::make_client().value()};

    Catalogue() {
        test.services.settings.modrinth_api_base = server.base() + "/v2";
        test.services.settings.marketplace_base = server.base() + "/api";
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }
    const std::string& user_agent() const { return test.services.settings.modrinth_user_agent; }

    Outcome run(const std::string& command, const std::string& args = "{}") {
        return invoke(test.services, command, json::parse(args).value());
    }
    Outcome run_json(const std::string& command, const json::Value& args) { return invoke(test.services, command, args); }
};

}  // namespace kestrovane::testing
