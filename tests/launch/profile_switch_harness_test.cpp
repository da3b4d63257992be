// The profile switch of a launch through build/kestrovane-invoke: each file
// is renamed under the bytes it is stored by, a folder named like a mod is
// left alone, and a switch that would put two files on one name or give one
// a name the file system cannot hold renames nothing and starts nothing.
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

// A game directory with one loader, where Java is not found: the switch
// comes before Java starts, which fails here.
struct SwitchGame {
    SwitchGame() {
        write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json",
                   R"({"mainClass":"M","libraries":[{"name":"a:b:1"}]})");
        write_file(game.mc / "libraries/a/b/1/b-1.jar", "");
    }
    kestrovane::testing::ProgramRun launch(const char* profile) const {
        return run_harness({"launch_minecraft", json::to_text(json::Value{{"profileId", profile}})});
    }
    kestrovane::testing::GameDir game;
    kestrovane::testing::WhichNamesNoJava which{game.temp.path()};
    std::filesystem::path mods = kestrovane::platform::game_mods_dir(game.mc);
};

TEST(ProfileSwitchHarness, TwoModsThatWouldTakeOneNameFailTheLaunchAndStayWhole) {
    SwitchGame game;
    write_file(game.mods / "y.jar", "one");
    write_file(game.mods / "y.jar.jar", "two");
    write_file(game.mods / "z.jar", "three");
    auto run = game.launch("default");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("`y.jar`"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("`y.jar.jar`"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("so it renamed nothing"), std::string::npos) << run.output;
    EXPECT_EQ(read_file(game.mods / "y.jar"), "one");
    EXPECT_EQ(read_file(game.mods / "y.jar.jar"), "two");
    EXPECT_EQ(read_file(game.mods / "z.jar"), "three");
    EXPECT_FALSE(std::filesystem::exists(game.mods / "y.jar.disabled"));

    // Alone, the doubled name is disabled as any other.
    std::filesystem::remove(game.mods / "y.jar");
    run = game.launch("default");
    EXPECT_EQ(run.output.rfind("Failed to launch Minecraft: ", 0), 0u) << run.output;
    EXPECT_EQ(read_file(game.mods / "y.jar.disabled"), "two");
    EXPECT_EQ(read_file(game.mods / "z.jar.disabled"), "three");
}

// Renamed, the folder would have replaced the disabled mod of its name.
TEST(ProfileSwitchHarness, AFolderNamedLikeAModStaysAndTheFilesAroundItAreSwitched) {
    SwitchGame game;
    std::filesystem::create_directories(game.mods / "d.jar");
    write_file(game.mods / "d.jar" / "inside.txt", "inside");
    write_file(game.mods / "d.jar.disabled", "disabled mod");
    write_file(game.mods / "zz.jar", "zz");
    auto run = game.launch("default");
    EXPECT_EQ(run.output.rfind("Failed to launch Minecraft: ", 0), 0u) << run.output;
    EXPECT_EQ(read_file(game.mods / "d.jar" / "inside.txt"), "inside");
    EXPECT_EQ(read_file(game.mods / "d.jar.disabled"), "disabled mod");
    EXPECT_EQ(read_file(game.mods / "zz.jar.disabled"), "zz");
    EXPECT_FALSE(std::filesystem::exists(game.mods / "zz.jar"));
}

// 251 bytes and ".disabled" pass the file system's limit of 255: the launch
// fails naming that mod, before any other is renamed.
TEST(ProfileSwitchHarness, ANewNameTooLongForTheFileSystemFailsTheLaunchBeforeAnyRename) {
    SwitchGame game;
    const std::string long_name = std::string(251 - 4, 'l') + ".jar";
    write_file(game.mods / "a.jar", "a");
    write_file(game.mods / long_name, "long");
    write_file(game.mods / "zz.jar", "zz");
    auto run = game.launch("default");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, "The profile switch would rename `" + long_name + "` to `" + long_name +
                              ".disabled`, a name too long for the file system, so it renamed nothing\n");
    EXPECT_EQ(read_file(game.mods / "a.jar"), "a");
    EXPECT_EQ(read_file(game.mods / long_name), "long");
    EXPECT_EQ(read_file(game.mods / "zz.jar"), "zz");
}

// Read as UTF-8, both would be "caf\uFFFD.jar", and renamed to one name, the
// second file would replace the first.
TEST(ProfileSwitchHarness, NamesThatAreNotUtf8KeepTheirOwnBytes) {
    if (kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "Windows names are UTF-16, where these bytes cannot be written (tests/windows tries its own)";
    }
    SwitchGame game;
    const auto& mods = game.mods;
    write_file(mods / "caf\xe9.jar", "one");
    write_file(mods / "caf\xe8.jar", "two");
    write_file(mods / "sodium\xff.jar.disabled", "kept");

    auto run = game.launch("pvp");
    EXPECT_EQ(run.output.rfind("Failed to launch Minecraft: ", 0), 0u) << run.output;
    EXPECT_EQ(read_file(mods / "caf\xe9.jar.disabled"), "one");
    EXPECT_EQ(read_file(mods / "caf\xe8.jar.disabled"), "two");
    EXPECT_EQ(read_file(mods / "sodium\xff.jar"), "kept");
}

}  // namespace
