// The profile switch of a launch through build/kestrovane-invoke, on names
// that are not UTF-8: each file is renamed under the bytes it is stored by.
#include <gtest/gtest.h>

#include "game_dir.hpp"
#include "json/record.hpp"
#include "stand_in.hpp"
#include "support/program.hpp"
#include "support/system.hpp"

namespace {

using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::write_file;
namespace json = kestrovane::json;

// Read as UTF-8, both would be "caf\uFFFD.jar", and renamed to one name, the
// second file would replace the first.
TEST(ProfileSwitchHarness, NamesThatAreNotUtf8KeepTheirOwnBytes) {
    if (kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "Windows names are UTF-16, where these bytes cannot be written (tests/windows tries its own)";
    }
    kestrovane::testing::GameDir game;
    kestrovane::testing::WhichNamesNoJava which{game.temp.path()};
    write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json",
               R"({"mainClass":"M","libraries":[{"name":"a:b:1"}]})");
    write_file(game.mc / "libraries/a/b/1/b-1.jar", "");
    const auto mods = kestrovane::platform::game_mods_dir(game.mc);
    write_file(mods / "caf\xe9.jar", "one");
    write_file(mods / "caf\xe8.jar", "two");
    write_file(mods / "sodium\xff.jar.disabled", "kept");

    // The switch comes before Java starts, which fails here.
    auto run = run_harness({"launch_minecraft", json::to_text(json::Value{{"profileId", "pvp"}})});
    EXPECT_EQ(run.output.rfind("Failed to launch Minecraft: ", 0), 0u) << run.output;
    EXPECT_EQ(read_file(mods / "caf\xe9.jar.disabled"), "one");
    EXPECT_EQ(read_file(mods / "caf\xe8.jar.disabled"), "two");
    EXPECT_EQ(read_file(mods / "sodium\xff.jar"), "kept");
}

}  // namespace
