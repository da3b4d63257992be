// A player's machine in a temporary folder: APPDATA holds the game directory,
// the configuration folder is moved there too (with the mod store in it), and
// the application's resources folder is a folder of the test's own. Windows
// finds a configuration folder only when it exists, so tests that start
// afresh clear the app data directory inside it, never the folder itself.
#pragma once

#include <filesystem>
#include <string>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include "support/config_dir.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"

namespace kestrovane::testing {

class PlayerMachine : public ::testing::Test {
protected:
    PlayerMachine() {
        test.services.app.resource_dir = [dir = resources.parent_path()]() -> Result<std::filesystem::path> { return dir; };
    }

    TempDir root;
    fs::path appdata = root / "appdata";
    fs::path config = root / "config";
    fs::path resources = root / "app" / "resources";
    fs::path mods = appdata / ".minecraft" / "mods";
    fs::path app_data = config / "Kestrovane";
    fs::path store = app_data / "mods";
    ScopedEnv appdata_env{"APPDATA", appdata};
    ScopedConfigDir config_dir{config};
    TestServices test;

    Outcome run(const std::string& command) { return invoke(test.services, command); }

    // Runs one back-end task to its end.
    template <class T>
    T await(Task<T> task) {
        return asio::co_spawn(test.runtime.executor(), std::move(task), asio::use_future).get();
    }
};

}  // namespace kestrovane::testing
