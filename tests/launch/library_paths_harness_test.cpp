// Library paths and the parent version of a version file through
// build/kestrovane-invoke: whatever a path says, the jar is looked for inside
// the game's libraries folder, and the parent inside the versions folder.
#include <gtest/gtest.h>

#include "game_dir.hpp"
#include "json/record.hpp"
#include "platform/folders.hpp"
#include "stand_in.hpp"
#include "support/program.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::GameDir;
using kestrovane::testing::run_harness;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

class LibraryPathsHarness : public ::testing::Test {
protected:
    void loader_with_artifact(const std::string& path) {
        write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json",
                   R"({"mainClass":"M","libraries":[{"name":"a:b:1","downloads":{"artifact":{"path":")" + path +
                       R"("}}}]})");
    }

    GameDir game;
    kestrovane::testing::WhichNamesNoJava which{game.temp.path()};
};

// Joined instead of appended, the path would put the system's own
// /etc/hostname on the classpath.
TEST_F(LibraryPathsHarness, AnAbsoluteArtifactPathIsLookedForInsideTheLibrariesFolder) {
    loader_with_artifact("/etc/hostname");
    auto run = run_harness({"launch_minecraft"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "No Minecraft libraries found. Run the official Minecraft launcher at least once to download game files.\n");

    // Inside the folder it is found, and the launch goes on to start Java.
    write_file(game.mc / "libraries/etc/hostname", "");
    run = run_harness({"launch_minecraft"});
    EXPECT_EQ(run.output.rfind("Failed to launch Minecraft: ", 0), 0u) << run.output;
}

TEST_F(LibraryPathsHarness, APathThatClimbsOutFailsTheLaunch) {
    write_file(game.mc / "x.jar", "");
    loader_with_artifact("../../x.jar");
    auto run = run_harness({"launch_minecraft"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Failed to parse fabric version JSON: the library path `../../x.jar` leaves the libraries folder\n");
}

// A parent version outside versions/ would put that folder's own version
// file, jar and libraries on the class path.
TEST_F(LibraryPathsHarness, AParentVersionThatIsNotAFolderNameFailsTheLaunch) {
    const fs::path elsewhere = game.temp / "elsewhere/evil";
    write_file(elsewhere / "evil.json", R"({"mainClass":"M","libraries":[]})");
    write_file(elsewhere / "evil.jar", "");
    write_file(game.mc / "versions/x/x.json", R"({"mainClass":"M","libraries":[]})");
    write_file(game.mc / "versions/x/x.jar", "");
    for (const std::string& parent : {platform::path_text(elsewhere), std::string("../x"), std::string("x/../x"),
                                     std::string("")}) {
        write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json",
                   json::to_text(json::Value{
                       {"mainClass", "M"}, {"inheritsFrom", parent}, {"libraries", json::Value::array()}}));
        auto refused = run_harness({"launch_minecraft"});
        EXPECT_EQ(refused.status, 1) << parent;
        EXPECT_EQ(refused.output, "Failed to parse fabric version JSON: the parent version `" + parent +
                                  "` is not a folder name inside the versions folder\n");
    }

    // A bare name is the folder of that name inside versions/.
    write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json",
               R"({"mainClass":"M","inheritsFrom":"x","libraries":[]})");
    auto run = run_harness({"launch_minecraft"});
    EXPECT_EQ(run.output.find("parent version"), std::string::npos) << run.output;
}

}  // namespace
