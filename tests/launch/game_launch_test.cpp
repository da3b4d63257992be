#include "commands/minecraft/game_launch.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "commands/oauth/stored_account.hpp"
#include "game_dir.hpp"
#include "platform/directory.hpp"
#include "platform/process.hpp"
#include "support/invoke.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::GameDir;
using kestrovane::testing::invoke;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

std::string first_listed(const fs::path& folder, std::initializer_list<std::string> among) {
    std::string first;
    auto listed = platform::for_each_entry(folder, [&](const std::string& n) {
        if (std::find(among.begin(), among.end(), n) == among.end()) return true;
        first = n;
        return false;
    });
    EXPECT_TRUE(listed);
    return first;
}

TEST(NativesFolder, LiesInTheFirstListedLoaderEntryElseInTheGameDirectory) {
    GameDir game;
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "natives");
    fs::create_directories(game.mc / "versions/1.21.4");
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "natives");
    // Not necessarily the loader the classpath comes from, and not tested for being a folder.
    fs::create_directories(game.mc / "versions/fabric-loader-b");
    write_file(game.mc / "versions/fabric-loader-a", "");
    std::string first = first_listed(game.mc / "versions", {"fabric-loader-a", "fabric-loader-b"});
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "versions" / first / "natives");
}

TEST(NativesFolder, IsCreatedAndFilledUnlessItHoldsASharedObject) {
    GameDir game;
    write_file(game.temp / "src/liblwjgl.so", "elf");
    fs::path jar = game.mc / "libraries/lwjgl-natives-linux.jar";
    fs::create_directories(jar.parent_path());
    auto zipped = platform::run_to_completion(
        "sh", {"-c", "cd '" + (game.temp / "src").string() + "' && zip -q '" + jar.string() + "' liblwjgl.so"});
    ASSERT_TRUE(zipped && zipped->exit_code == 0);

    fs::path natives = game.mc / "versions/fabric-loader-x/natives";
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "elf");

    // A ".so" already there: nothing is unpacked again.
    write_file(natives / "liblwjgl.so", "kept");
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "kept");

    // Only ".dll" files: unpacked on every launch.
    fs::remove(natives / "liblwjgl.so");
    write_file(natives / "lwjgl.dll", "");
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "elf");
}

TEST(LibraryPathList, TakesTheFirstBinFolderWithASharedObjectThenNativesThenMods) {
    GameDir game;
    const fs::path natives = game.mc / "natives";
    EXPECT_EQ(library_path_list(game.mc, natives), std::vector<fs::path>{natives});

    write_file(game.mc / "bin/dll-only/a.dll", "");
    write_file(game.mc / "bin/file.so", "");
    write_file(game.mc / "bin/has-so/libx.so.1", "");
    fs::create_directories(game.mc / "mods");
    EXPECT_EQ(library_path_list(game.mc, natives),
              (std::vector<fs::path>{game.mc / "bin/has-so", natives, game.mc / "mods"}));
}

TEST(AccountArguments, PreferTheStoredAccountThenTheLaunchersWithOrWithoutToken) {
    GameDir game;
    EXPECT_TRUE(account_arguments(game.mc).empty());

    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"minecraftProfile":{"name":"Launcher","id":"L1"}}}})");
    EXPECT_EQ(account_arguments(game.mc), (std::vector<std::string>{"--username", "Launcher", "--uuid", "L1"}));

    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"accessToken":"lt","minecraftProfile":{"name":"Launcher","id":"L1"}}}})");
    EXPECT_EQ(account_arguments(game.mc),
              (std::vector<std::string>{"--username", "Launcher", "--uuid", "L1", "--accessToken", "lt", "--userType",
                                        "msa", "--versionType", "release"}));

    ASSERT_TRUE(save_profile({"Stored", "S1", "st"}));
    EXPECT_EQ(account_arguments(game.mc),
              (std::vector<std::string>{"--username", "Stored", "--uuid", "S1", "--accessToken", "st", "--userType",
                                        "msa", "--versionType", "release"}));
}

TEST(GameCommandLine, FollowsTheTableWithEachSystemsSeparator) {
    GameDir game;
    FabricLaunch launch{"net.fabricmc.loader.impl.launch.knot.KnotClient",
                        {game.mc / "libraries/a.jar", game.mc / "versions/1.21.4/1.21.4.jar"},
                        std::nullopt};
    LaunchInputs inputs{"/usr/bin/java", game.mc, {game.mc / "natives", game.mc / "mods"}, {"--username", "P"}};
    const std::string mc = game.mc.string();

    auto bare = build_game_command(inputs, launch, platform::windows_launch_facts);
    EXPECT_EQ(bare.program, "/usr/bin/java");
    EXPECT_EQ(bare.working_dir, game.mc);
    EXPECT_EQ(bare.args, (std::vector<std::string>{
                             "-Djava.library.path=" + mc + "/natives;" + mc + "/mods",
                             "-cp",
                             mc + "/libraries/a.jar;" + mc + "/versions/1.21.4/1.21.4.jar",
                             "net.fabricmc.loader.impl.launch.knot.KnotClient",
                             "--username",
                             "P",
                             "--gameDir",
                             mc,
                         }));

    write_file(game.mc / "mods/kestrovane-v1.jar", "");
    fs::create_directories(game.mc / "assets");
    launch.asset_index = "19";
    inputs.account.clear();
    auto full = build_game_command(inputs, launch, platform::linux_launch_facts);
    EXPECT_EQ(full.args, (std::vector<std::string>{
                             "-javaagent:" + mc + "/mods/kestrovane-v1.jar",
                             "-Djava.library.path=" + mc + "/natives:" + mc + "/mods",
                             "-cp",
                             mc + "/libraries/a.jar:" + mc + "/versions/1.21.4/1.21.4.jar",
                             "net.fabricmc.loader.impl.launch.knot.KnotClient",
                             "--gameDir",
                             mc,
                             "--assetsDir",
                             mc + "/assets",
                             "--assetIndex",
                             "19",
                         }));
}

// The command through the router, up to the failures before and at the start.
class LaunchCommand : public ::testing::Test {
protected:
    void which_prints(const std::string& path) {
        fs::path script = bin / "which";
        write_file(script, "#!/bin/sh\necho '" + path + "'\n");
        ::chmod(script.c_str(), 0755);
    }
    void minimal_loader() {
        write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json", R"({"mainClass":"M","inheritsFrom":"g"})");
        write_file(game.mc / "versions/g/g.jar", "");
    }

    GameDir game;
    fs::path bin = game.temp / "bin";
    ScopedEnv path{"PATH", bin.c_str()};
};

TEST_F(LaunchCommand, AJavaThatDoesNotExistFailsTheStart) {
    minimal_loader();
    which_prints((game.temp / "no/java").string());
    auto outcome = invoke("launch_minecraft");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Failed to launch Minecraft: No such file or directory (os error 2)");
    // The steps before the start ran: the natives folder was created.
    EXPECT_TRUE(fs::is_directory(game.mc / "versions/fabric-loader-a/natives"));
}

TEST_F(LaunchCommand, EarlierFailuresArePassedOnUnchanged) {
    which_prints((game.temp / "no/java").string());
    EXPECT_EQ(invoke("launch_minecraft").text(), "No versions directory found. Is Minecraft installed?");
    minimal_loader();
    write_file(game.mc / "mods", "a file");
    auto switched = invoke("launch_minecraft", json::parse(R"({"profileId":"pvp"})").value());
    EXPECT_EQ(switched.text(), "Not a directory (os error 20)");
    {
        ScopedEnv appdata("APPDATA", nullptr);
        EXPECT_EQ(invoke("launch_minecraft").text(), "APPDATA not set");
    }
    auto wrong = invoke("launch_minecraft", json::parse(R"({"profileId":1})").value());
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.text().rfind("invalid args `profileId` for command `launch_minecraft`: ", 0), 0u) << wrong.text();
}

TEST_F(LaunchCommand, WithoutProfileIdNothingIsRenamed) {
    minimal_loader();
    which_prints((game.temp / "no/java").string());
    write_file(game.mc / "mods/a.jar", "");
    write_file(game.mc / "mods/b.jar.disabled", "");
    // The front end's snake-case key is not the argument.
    invoke("launch_minecraft", json::parse(R"({"profile_id":"pvp"})").value());
    EXPECT_TRUE(fs::exists(game.mc / "mods/a.jar"));
    EXPECT_TRUE(fs::exists(game.mc / "mods/b.jar.disabled"));
}

// The system would see the name only up to the NUL; the game must not start
// under another name.
TEST_F(LaunchCommand, AnArgumentHoldingANulFailsBeforeTheGameStarts) {
    minimal_loader();
    which_prints("/bin/true");
    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"minecraftProfile":{"name":"Ste\u0000ve","id":"L1"}}}})");
    EXPECT_EQ(invoke("launch_minecraft").text(),
              "Failed to launch Minecraft: A command-line argument holds a NUL character");
}

}  // namespace
