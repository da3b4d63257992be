// The preset commands through the command harness: a real process that finds
// its resources folder beside itself.
#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/folders.hpp"
#include "support/config_dir.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::read_file;
using kestrovane::testing::run_program;
using kestrovane::testing::ScopedConfigDir;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

const fs::path build_dir = KESTROVANE_BUILD_DIR;
constexpr std::array<const char*, 4> preset_files = {"fabric-api.jar", "kestrovane-v1.jar",
                                                      "kestrovane-nativ-core.so", "libnative-kestrovane.so"};

const fs::path built_harness = KESTROVANE_INVOKE;
const fs::path harness_name = built_harness.filename();

// One line of the harness's output.
std::string line(const std::string& text) { return text + "\n"; }

// A fresh player: empty game directory and configuration folder, which the
// harness finds where this process's own lookups do.
struct Player {
    TempDir root;
    fs::path mods = root / "appdata" / ".minecraft" / "mods";
    fs::path config = root / "config";
    fs::path store = config / "Kestrovane" / "mods";
    ScopedEnv appdata{"APPDATA", root / "appdata"};
    ScopedConfigDir config_dir{config};

    kestrovane::testing::ProgramRun invoke(const fs::path& harness, const std::string& command) const {
        return run_program(kestrovane::platform::path_text(harness), {command});
    }
};

TEST(PresetHarness, TheBuiltResourcesInstallOnlyWhatIsReallyThere) {
    Player player;
    auto run = player.invoke(built_harness, "install_preset_mod");
    if (fs::exists(build_dir / "resources/fabric-api.jar")) {
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, line("\"Kestrovane Engine\""));
    } else {
        // Fabric API could not be fetched for this build: nothing is installed.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, line("Resource not found: fabric-api.jar"));
        EXPECT_TRUE(!fs::exists(player.config) || fs::is_empty(player.config));
    }
}

TEST(PresetHarness, InstallsIntoAFreshPlayerAndRepairsAMissingFabricApi) {
    // A copy of the harness beside a resources folder holding the built engine
    // files, and Fabric API: the fetched release when there is one, else a
    // stand-in, since the commands only copy it.
    TempDir app;
    fs::copy_file(built_harness, app.path() / harness_name);
    fs::create_directories(app / "resources");
    for (const char* name : preset_files) {
        if (fs::exists(build_dir / "resources" / name)) {
            fs::copy_file(build_dir / "resources" / name, app / "resources" / name);
        } else {
            ASSERT_STREQ(name, "fabric-api.jar") << "the build makes the engine files";
            write_file(app / "resources" / name, "stand-in");
        }
    }
    const fs::path harness = app.path() / harness_name;
    const std::string healthy = line(R"({"fabric_api_installed":true,"needs_repair":false,"preset_installed":true})");

    Player player;
    auto installed = player.invoke(harness, "install_preset_mod");
    ASSERT_EQ(installed.status, 0) << installed.output;
    EXPECT_EQ(installed.output, line("\"Kestrovane Engine\""));
    for (const char* name : preset_files) {
        const std::string shipped = read_file(app / "resources" / name);
        EXPECT_EQ(read_file(player.store / name), shipped) << name;
        EXPECT_EQ(read_file(player.mods / name), shipped) << name;
    }
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output, healthy);

    fs::remove(player.store / "fabric-api.jar");
    fs::remove(player.mods / "fabric-api.jar");
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output,
              line(R"({"fabric_api_installed":false,"needs_repair":true,"preset_installed":true})"));
    EXPECT_EQ(player.invoke(harness, "is_preset_installed").output, line("true"));

    auto repaired = player.invoke(harness, "install_preset_mod");
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_EQ(read_file(player.mods / "fabric-api.jar"), read_file(app / "resources/fabric-api.jar"));
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output, healthy);
}

}  // namespace
