// Mods-folder entries whose names no command could be given back, through
// build/kestrovane-invoke: they are left out of the listing, and never cost
// the player another mod.
#include <gtest/gtest.h>

#include "json/record.hpp"
#include "support/config_dir.hpp"
#include "support/program.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;
namespace json = kestrovane::json;

class ModNamesHarness : public ::testing::Test {
protected:
    void SetUp() override {
        if (kestrovane::testing::on_windows()) {
            GTEST_SKIP() << "Windows names are UTF-16, where these bytes cannot be written (tests/windows tries its own)";
        }
    }

    kestrovane::testing::TempDir root;
    fs::path mods = root / "appdata/.minecraft/mods";
    kestrovane::testing::ScopedEnv appdata{"APPDATA", root / "appdata"};
    kestrovane::testing::ScopedConfigDir config{root / "config"};
};

// Both names would read "caf\uFFFD.jar": listed, they would be one name for
// two files, which no command could tell apart.
TEST_F(ModNamesHarness, NamesThatAreNotUnicodeAreLeftOutAndNothingIsReportedDoneToThem) {
    write_file(mods / "caf\xe9.jar", "one");
    write_file(mods / "caf\xe8.jar.disabled", "two");
    write_file(mods / "a:b.jar", "three");
    write_file(mods / "ok.jar", "ok");

    auto listed = run_harness({"list_installed_mods"});
    ASSERT_EQ(listed.status, 0) << listed.output;
    auto mods_listed = json::parse(listed.output);
    ASSERT_TRUE(mods_listed) << listed.output;
    ASSERT_EQ(mods_listed->size(), 1u) << listed.output;
    EXPECT_EQ((*mods_listed)[0]["filename"], "ok.jar");

    // What the front end would have sent for them names no file.
    const std::string replaced = "caf\xEF\xBF\xBD.jar";
    auto toggled = run_harness({"toggle_mod", json::to_text(json::Value{{"modFilename", replaced}})});
    EXPECT_EQ(toggled.output, "No such file or directory (os error 2)\n");
    auto removed = run_harness({"uninstall_mod", json::to_text(json::Value{{"modFilename", replaced}})});
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(read_file(mods / "caf\xe9.jar"), "one");
    EXPECT_EQ(read_file(mods / "caf\xe8.jar.disabled"), "two");
    EXPECT_EQ(read_file(mods / "a:b.jar"), "three");
}

}  // namespace
