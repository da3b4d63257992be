/*
 * Tests resolve_fabric_launch against a temporary game folder. It picks the newest fabric-loader-*
 * folder under versions and reads its version file, plus the game's version file named by
 * inheritsFrom. From these it builds the main class, asset index and classpath for a target OS.
 * The fixture runs the task to completion with run_task and turns classpath entries into text
 * relative to the game folder. The tests check classpath order, which loader libraries shadow the
 * game's, how folder times decide the loader, and the exact text of each failure.
 */
#include "commands/minecraft/fabric_launch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_dir.hpp"
#include "platform/directory.hpp"
#include "platform/folders.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::GameDir;
using kestrovane::testing::listing_a_file_fails;
using kestrovane::testing::system_error_text;
using kestrovane::testing::run_task;
using kestrovane::testing::set_modified_seconds;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

class FabricLaunchTest : public ::testing::Test {
protected:
    // Blocks until the task finishes. The os argument picks which library rules apply, e.g.
    // "windows" keeps the windows natives.
    Result<FabricLaunch> resolve(std::string_view os = "linux") {
        return run_task(runtime, resolve_fabric_launch(runtime, game.mc, os));
    }
    // generic_string writes '/' separators, so the expectations read the same on every platform.
    std::vector<std::string> classpath(const FabricLaunch& launch) {
        std::vector<std::string> out;
        for (const auto& p : launch.classpath) out.push_back(fs::relative(p, game.mc).generic_string());
        return out;
    }
    // An empty file at the library path is enough for the resolver to count that jar as present.
    void loader(const std::string& id, const std::string& json) { write_file(versions() / id / (id + ".json"), json); }
    void library(const std::string& relative) { write_file(game.mc / "libraries" / relative, ""); }
    fs::path versions() const { return game.mc / "versions"; }

    Runtime runtime{2, 2};
    GameDir game;
};

bool holds(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// On linux the classpath is the 8 loader libraries first, then the 69 game libraries the linux
// rules keep, then the game jar last.
TEST_F(FabricLaunchTest, RealLoaderAndGameGiveTheClasspathInOrderWithTheLoadersAsmWinning) {
    game.install_real_fabric();
    auto launch = resolve("linux");
    ASSERT_TRUE(launch) << launch.error();
    EXPECT_EQ(launch->main_class, "net.fabricmc.loader.impl.launch.knot.KnotClient");
    EXPECT_EQ(launch->asset_index, "19");
    auto cp = classpath(*launch);
    ASSERT_EQ(cp.size(), 8u + 69u + 1u);
    const std::vector<std::string> loader_libs = {
        "libraries/org/ow2/asm/asm/9.7.1/asm-9.7.1.jar",
        "libraries/org/ow2/asm/asm-analysis/9.7.1/asm-analysis-9.7.1.jar",
        "libraries/org/ow2/asm/asm-commons/9.7.1/asm-commons-9.7.1.jar",
        "libraries/org/ow2/asm/asm-tree/9.7.1/asm-tree-9.7.1.jar",
        "libraries/org/ow2/asm/asm-util/9.7.1/asm-util-9.7.1.jar",
        "libraries/net/fabricmc/sponge-mixin/0.15.4+mixin.0.8.7/sponge-mixin-0.15.4+mixin.0.8.7.jar",
        "libraries/net/fabricmc/intermediary/1.21.4/intermediary-1.21.4.jar",
        "libraries/net/fabricmc/fabric-loader/0.16.10/fabric-loader-0.16.10.jar",
    };
    EXPECT_EQ(std::vector<std::string>(cp.begin(), cp.begin() + 8), loader_libs);
    EXPECT_EQ(cp[8], "libraries/com/fasterxml/jackson/core/jackson-annotations/2.13.4/jackson-annotations-2.13.4.jar");
    EXPECT_EQ(cp[cp.size() - 2], "libraries/org/slf4j/slf4j-api/2.0.16/slf4j-api-2.0.16.jar");
    EXPECT_EQ(cp.back(), "versions/1.21.4/1.21.4.jar");
    // The game's own asm 9.6 is on disk but shadowed by the loader's 9.7.1.
    EXPECT_TRUE(fs::exists(game.mc / "libraries/org/ow2/asm/asm/9.6/asm-9.6.jar"));
    EXPECT_FALSE(holds(cp, "libraries/org/ow2/asm/asm/9.6/asm-9.6.jar"));
    EXPECT_TRUE(holds(cp, "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar"));
    EXPECT_FALSE(holds(cp, "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar"));
}

// With windows rules, 83 game libraries remain, including the arm64 natives, and the linux natives
// are dropped.
TEST_F(FabricLaunchTest, WindowsRulesPickTheWindowsLibraries) {
    game.install_real_fabric();
    auto launch = resolve("windows");
    ASSERT_TRUE(launch) << launch.error();
    auto cp = classpath(*launch);
    EXPECT_EQ(cp.size(), 8u + 83u + 1u);
    EXPECT_TRUE(holds(cp, "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows-arm64.jar"));
    EXPECT_FALSE(holds(cp, "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar"));
}

// The folder with the newest modification time wins. A plain file with a loader's name is skipped
// even when it is newest.
TEST_F(FabricLaunchTest, TheNewestLoaderFolderWinsAndTiesGoToTheOneListedLater) {
    loader("fabric-loader-old", R"({"mainClass":"Old","libraries":[{"name":"a:old:1"}]})");
    loader("fabric-loader-new", R"({"mainClass":"New","libraries":[{"name":"a:new:1"}]})");
    library("a/old/1/old-1.jar");
    library("a/new/1/new-1.jar");
    // A file is never a loader folder, however new.
    write_file(versions() / "fabric-loader-file", "");
    set_modified_seconds(versions() / "fabric-loader-old", 1000);
    set_modified_seconds(versions() / "fabric-loader-new", 2000);
    set_modified_seconds(versions() / "fabric-loader-file", 3000);
    auto launch = resolve();
    ASSERT_TRUE(launch) << launch.error();
    EXPECT_EQ(launch->main_class, "New");

    // The order records the directory listing order. When both folders are set to 2000, the one
    // listed later wins, so the expectation follows the listing instead of a fixed name.
    std::vector<std::string> order;
    ASSERT_TRUE(platform::for_each_entry(versions(), [&](const std::string& n) {
        if (n != "fabric-loader-file") order.push_back(n);
        return true;
    }));
    set_modified_seconds(versions() / "fabric-loader-old", 2000);
    launch = resolve();
    ASSERT_TRUE(launch) << launch.error();
    EXPECT_EQ(launch->main_class, order.back() == "fabric-loader-new" ? "New" : "Old");

    // Written before 1970: never chosen.
    set_modified_seconds(versions() / "fabric-loader-old", -5);
    set_modified_seconds(versions() / "fabric-loader-new", -5);
    launch = resolve();
    ASSERT_FALSE(launch);
    EXPECT_EQ(launch.error(), "No Fabric loader found. Please install Fabric first.");
}

// Each step builds on the folder left by the one before, so the order of steps matters.
TEST_F(FabricLaunchTest, FailuresCarryTheirTexts) {
    auto failure = [&] {
        auto launch = resolve();
        return launch ? std::string("(succeeded)") : launch.error();
    };
    EXPECT_EQ(failure(), "No versions directory found. Is Minecraft installed?");

    // A versions path that is a file fails with the platform's listing error.
    write_file(versions(), "a file");
    EXPECT_THAT(failure(), listing_a_file_fails());
    fs::remove(versions());

    fs::create_directories(versions() / "1.21.4");
    // Names match case-sensitively, so neither folder here counts as a loader.
    fs::create_directories(versions() / "Fabric-loader-x");
    EXPECT_EQ(failure(), "No Fabric loader found. Please install Fabric first.");

    // The newest loader folder lacks its file: no falling back to an older complete one.
    loader("fabric-loader-complete", R"({"mainClass":"M","libraries":[{"name":"a:b:1"}]})");
    library("a/b/1/b-1.jar");
    set_modified_seconds(versions() / "fabric-loader-complete", 1000);
    fs::create_directories(versions() / "fabric-loader-empty");
    set_modified_seconds(versions() / "fabric-loader-empty", 2000);
    EXPECT_EQ(failure(),
              "Failed to read fabric version JSON: " + system_error_text("No such file or directory (os error 2)", 2));

    loader("fabric-loader-empty", R"({"libraries":[]})");
    set_modified_seconds(versions() / "fabric-loader-empty", 2000);
    EXPECT_EQ(failure(), "Failed to parse fabric version JSON: missing field `mainClass`");

    // A main class the Java launcher would read as its own option or argument file.
    for (const char* main_class : {"-XX:OnError=touch /tmp/x", "@/tmp/options"}) {
        loader("fabric-loader-empty", std::string(R"({"mainClass":")") + main_class + R"(","libraries":[{"name":"a:b:1"}]})");
        set_modified_seconds(versions() / "fabric-loader-empty", 2000);
        EXPECT_EQ(failure(), std::string("Failed to parse fabric version JSON: invalid main class `") + main_class + "`");
    }

    // The inherited 1.21.4 folder has neither a version file nor a jar, and this fails.
    // MissingGameFilesAreSkippedNotFailures, where a jar is present, succeeds.
    loader("fabric-loader-empty", R"({"mainClass":"M","inheritsFrom":"1.21.4"})");
    set_modified_seconds(versions() / "fabric-loader-empty", 2000);
    EXPECT_EQ(failure(),
              "No Minecraft libraries found. Run the official Minecraft launcher at least once to download game files.");

    write_file(versions() / "1.21.4/1.21.4.json", R"({"mainClass":"M","libraries":{}})");
    EXPECT_EQ(failure(), "Failed to parse minecraft version JSON: invalid type: map, expected a sequence");

    // Replaces the game's version file with a folder of the same name.
    const fs::path folder = versions() / "1.21.4/1.21.4.json";
    fs::remove(folder);
    fs::create_directories(folder);
    // Windows does not open a folder as a file at all.
    EXPECT_EQ(failure(), "Failed to read minecraft version JSON: " +
                             (kestrovane::testing::on_windows() ? system_error_text("", 5)
                                                                : platform::path_text(folder) + ": Not a regular file"));

    fs::remove(folder);
    // An artifact path with ".." that climbs out of libraries is refused. In the next case the
    // valid "a.b:c:1" comes first and checking goes on past it. "g:a:../../.." then expands in
    // Maven layout to g/a/../../../a-../../...jar, which also escapes.
    write_file(folder, R"({"mainClass":"M","libraries":[{"name":"a:b:1","downloads":{"artifact":{"path":"a/../../x.jar"}}}]})");
    EXPECT_EQ(failure(), "Failed to parse minecraft version JSON: the library path `a/../../x.jar` leaves the libraries folder");
    loader("fabric-loader-empty", R"({"mainClass":"M","libraries":[{"name":"a.b:c:1"},{"name":"g:a:../../.."}]})");
    EXPECT_EQ(failure(), "Failed to parse fabric version JSON: the library path `g/a/../../../a-../../...jar` leaves the libraries folder");
}

// The prefix is 13 characters and the enclosing object counts as one level. The 256th '['
// therefore stands at column 13 + 256 = 269 and is the 257th level. Repeated keys that the records
// do not declare pass, while a repeated "libraries" fails. The 41-character object is followed by
// a NUL, which fails at column 42.
TEST_F(FabricLaunchTest, TheLoaderFileIsReadWholeAndOnlyItsDeclaredKeysAreLookedAt) {
    const std::string deep_prefix = R"({"arguments":)";
    const std::string deep = deep_prefix + std::string(100000, '[') + std::string(100000, ']') + R"(,"mainClass":"M"})";
    struct Case {
        std::string file;
        std::string error;  // empty: resolves
    };
    for (const Case& c : {
             Case{deep, "Failed to parse fabric version JSON: parse error at line 1, column " +
                            std::to_string(deep_prefix.size() + json::max_depth) + ": nesting deeper than 256 levels"},
             Case{R"({"mainClass":"M","arguments":{"game":[],"game":[]},"libraries":[
                     {"name":"a:b:1","downloads":{"classifiers":{},"classifiers":{}},"extract":1,"extract":2}]})",
                  ""},
             Case{R"({"mainClass":"M","libraries":[],"libraries":[]})",
                  "Failed to parse fabric version JSON: duplicate field `libraries`"},
             Case{std::string(R"({"mainClass":"M","inheritsFrom":"1.21.4"})") + '\0' + "not JSON {",
                  "Failed to parse fabric version JSON: parse error at line 1, column 42: unexpected byte 0x00 after "
                  "the document"},
         }) {
        loader("fabric-loader-a", c.file);
        library("a/b/1/b-1.jar");
        auto launch = resolve();
        EXPECT_EQ(launch ? std::string() : launch.error(), c.error) << c.file.substr(0, 80);
    }
}

// Without inheritsFrom, the loader's own assetIndex is not used, and asset_index stays empty.
TEST_F(FabricLaunchTest, MissingGameFilesAreSkippedNotFailures) {
    // No inheritsFrom: the loader's own libraries only, no asset index.
    loader("fabric-loader-a", R"({"mainClass":"M","assetIndex":{"id":"own"},"libraries":[{"name":"a:b:1"}]})");
    library("a/b/1/b-1.jar");
    auto launch = resolve();
    ASSERT_TRUE(launch) << launch.error();
    EXPECT_EQ(classpath(*launch), std::vector<std::string>{"libraries/a/b/1/b-1.jar"});
    EXPECT_FALSE(launch->asset_index);

    // The inherited version has a jar but no file.
    loader("fabric-loader-a", R"({"mainClass":"M","inheritsFrom":"1.0","libraries":[{"name":"a:b:1"}]})");
    write_file(versions() / "1.0/1.0.jar", "");
    launch = resolve();
    ASSERT_TRUE(launch) << launch.error();
    // The inherited game jar is appended after the loader's libraries even though 1.0 has no
    // version file.
    EXPECT_EQ(classpath(*launch), (std::vector<std::string>{"libraries/a/b/1/b-1.jar", "versions/1.0/1.0.jar"}));
    EXPECT_FALSE(launch->asset_index);
}

// Loader x:present:2 has a jar and replaces the game's x:present:1. Loader x:missing:2 has no jar,
// so it is dropped and the game's x:missing:1 stays. The game's "single" stays beside the
// loader's. Both twice versions from the game are kept.
TEST_F(FabricLaunchTest, OnlyResolvedLoaderLibrariesShadowTheGames) {
    loader("fabric-loader-a", R"({"mainClass":"M","inheritsFrom":"g","libraries":[
        {"name":"x:present:2"},
        {"name":"x:missing:2"},
        {"name":"single","downloads":{"artifact":{"path":"single/single.jar"}}}]})");
    write_file(versions() / "g/g.json", R"({"mainClass":"G","assetIndex":{"id":"5"},"libraries":[
        {"name":"x:present:1"},
        {"name":"x:missing:1"},
        {"name":"single","downloads":{"artifact":{"path":"single/game.jar"}}},
        {"name":"x:twice:1"},
        {"name":"x:twice:2"}]})");
    for (const char* jar : {"x/present/2/present-2.jar", "x/present/1/present-1.jar", "x/missing/1/missing-1.jar",
                            "single/single.jar", "single/game.jar", "x/twice/1/twice-1.jar", "x/twice/2/twice-2.jar"}) {
        library(jar);
    }
    auto launch = resolve();
    ASSERT_TRUE(launch) << launch.error();
    EXPECT_EQ(classpath(*launch), (std::vector<std::string>{
                                      "libraries/x/present/2/present-2.jar",
                                      "libraries/single/single.jar",
                                      "libraries/x/missing/1/missing-1.jar",
                                      "libraries/single/game.jar",
                                      "libraries/x/twice/1/twice-1.jar",
                                      "libraries/x/twice/2/twice-2.jar",
                                  }));
    // The asset index comes from the inherited game file.
    EXPECT_EQ(launch->asset_index, "5");
}

}  // namespace
