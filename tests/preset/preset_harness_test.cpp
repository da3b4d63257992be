// The preset commands through the command harness: a real process that finds
// its resources folder beside itself.
#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "process.hpp"
#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::read_file;
using kestrovane::testing::run_process;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

const fs::path build_dir = KESTROVANE_BUILD_DIR;
constexpr std::array<const char*, 4> preset_files = {"fabric-api.jar", "kestrovane-v1.jar",
                                                      "kestrovane-nativ-core.so", "libnative-kestrovane.so"};

// A fresh player: empty game directory and configuration folder.
struct Player {
    TempDir root;
    fs::path mods = root / "appdata/.minecraft/mods";
    fs::path store = root / "config/Kestrovane/mods";

    kestrovane::testing::ProcessRun invoke(const fs::path& harness, const std::string& command) const {
        return run_process("APPDATA=" + (root / "appdata").string() + " XDG_CONFIG_HOME=" +
                           (root / "config").string() + " " + harness.string() + " " + command);
    }
};

TEST(PresetHarness, TheBuiltResourcesInstallOnlyWhatIsReallyThere) {
    Player player;
    auto run = player.invoke(build_dir / "kestrovane-invoke", "install_preset_mod");
    if (fs::exists(build_dir / "resources/fabric-api.jar")) {
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "\"Kestrovane Engine\"\n");
    } else {
        // Fabric API could not be fetched for this build: nothing is installed.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, "Resource not found: fabric-api.jar\n");
        EXPECT_FALSE(fs::exists(player.root / "config"));
    }
}

TEST(PresetHarness, InstallsIntoAFreshPlayerAndRepairsAMissingFabricApi) {
    // A copy of the harness beside a resources folder holding the built engine
    // files, and Fabric API: the fetched release when there is one, else a
    // stand-in, since the commands only copy it.
    TempDir app;
    fs::copy_file(build_dir / "kestrovane-invoke", app / "kestrovane-invoke");
    fs::create_directories(app / "resources");
    for (const char* name : preset_files) {
        if (fs::exists(build_dir / "resources" / name)) {
            fs::copy_file(build_dir / "resources" / name, app / "resources" / name);
        } else {
            ASSERT_STREQ(name, "fabric-api.jar") << "the build makes the engine files";
            write_file(app / "resources" / name, "stand-in");
        }
    }
    const fs::path harness = app / "kestrovane-invoke";

    Player player;
    auto installed = player.invoke(harness, "install_preset_mod");
    ASSERT_EQ(installed.status, 0) << installed.output;
    EXPECT_EQ(installed.output, "\"Kestrovane Engine\"\n");
    for (const char* name : preset_files) {
        const std::string shipped = read_file(app / "resources" / name);
        EXPECT_EQ(read_file(player.store / name), shipped) << name;
        EXPECT_EQ(read_file(player.mods / name), shipped) << name;
    }
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output,
              "{\"fabric_api_installed\":true,\"needs_repair\":false,\"preset_installed\":true}\n");

    fs::remove(player.store / "fabric-api.jar");
    fs::remove(player.mods / "fabric-api.jar");
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output,
              "{\"fabric_api_installed\":false,\"needs_repair\":true,\"preset_installed\":true}\n");
    EXPECT_EQ(player.invoke(harness, "is_preset_installed").output, "true\n");

    auto repaired = player.invoke(harness, "install_preset_mod");
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_EQ(read_file(player.mods / "fabric-api.jar"), read_file(app / "resources/fabric-api.jar"));
    EXPECT_EQ(player.invoke(harness, "check_preset_health").output,
              "{\"fabric_api_installed\":true,\"needs_repair\":false,\"preset_installed\":true}\n");
}

}  // namespace
