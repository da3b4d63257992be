#include "commands/minecraft/profile_switch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/directory.hpp"
#include "support/temp_dir.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    auto listed = platform::for_each_entry(folder, [&](const std::string& n) {
        out.insert(n);
        return true;
    });
    EXPECT_TRUE(listed);
    return out;
}

TEST(ProfileSwitch, DisablesWhatIsNotKeptAndEnablesWhatIs) {
    struct Case {
        const char* profile;
        std::set<std::string> before;
        std::set<std::string> after;
    };
    for (const Case& c : {
             Case{"performance",
                  {"sodium-fabric-0.5.jar", "fabric-api.jar", "starlight.jar.disabled", "kestrovane-v1.jar", "notes.txt"},
                  {"sodium-fabric-0.5.jar", "fabric-api.jar.disabled", "starlight.jar", "kestrovane-v1.jar.disabled",
                   "notes.txt"}},
             Case{"pvp",
                  {"obsidian-hud.jar.disabled", "lithium-1.2.jar.jar", "ferritecore.jar"},
                  {"obsidian-hud.jar", "lithium-1.2.jar.jar", "ferritecore.jar.disabled"}},
             Case{"default",
                  {"a.jar", "x.jar.jar", "sodium.jar.disabled", "b.jar.disabled.jar"},
                  {"a.jar.disabled", "x.jar.disabled", "sodium.jar.disabled", "b.jar.disabled.jar.disabled"}},
             Case{"", {"a.jar"}, {"a.jar.disabled"}},
         }) {
        TempDir dir;
        for (const auto& name : c.before) write_file(dir / name, name);
        ASSERT_TRUE(apply_profile(dir.path(), keep_list(c.profile)));
        EXPECT_EQ(names(dir.path()), c.after) << c.profile;
    }
}

TEST(ProfileSwitch, RenamesFoldersToAndReplacesExistingFiles) {
    TempDir dir;
    fs::create_directories(dir / "folder.jar");
    write_file(dir / "a.jar", "new");
    write_file(dir / "a.jar.disabled", "old");
    ASSERT_TRUE(apply_profile(dir.path(), keep_list("performance")));
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"folder.jar.disabled", "a.jar.disabled"}));
    EXPECT_TRUE(fs::is_directory(dir / "folder.jar.disabled"));
    EXPECT_EQ(kestrovane::testing::read_file(dir / "a.jar.disabled"), "new");
}

// "y.jar" and "y.jar.jar" both become "y.jar.disabled": whichever went
// second would replace the first one's file, so the switch renames nothing.
TEST(ProfileSwitch, RenamesNothingWhenTwoModsWouldTakeOneName) {
    TempDir dir;
    write_file(dir / "y.jar", "plain");
    write_file(dir / "y.jar.jar", "doubled");
    write_file(dir / "other.jar", "other");
    auto switched = apply_profile(dir.path(), keep_list("default"));
    ASSERT_FALSE(switched);
    EXPECT_THAT(switched.error(), ::testing::AnyOf(
                                      "The profile switch would rename both `y.jar` and `y.jar.jar` to "
                                      "`y.jar.disabled`, so it renamed nothing",
                                      "The profile switch would rename both `y.jar.jar` and `y.jar` to "
                                      "`y.jar.disabled`, so it renamed nothing"));
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"y.jar", "y.jar.jar", "other.jar"}));
    EXPECT_EQ(kestrovane::testing::read_file(dir / "y.jar"), "plain");
    EXPECT_EQ(kestrovane::testing::read_file(dir / "y.jar.jar"), "doubled");
}

// The check alone, on planned renames in a fixed order: a shared new name in
// either order, and a rename onto the name of an entry that moves as well.
TEST(ProfileSwitch, CheckNamesBothEntriesOfAClash) {
    EXPECT_TRUE(check_renames({{"a.jar", "a.jar.disabled"}, {"b.jar.disabled", "b.jar"}}));
    EXPECT_TRUE(check_renames({}));
    EXPECT_EQ(check_renames({{"y.jar", "y.jar.disabled"}, {"z.jar", "z.jar.disabled"}, {"y.jar.jar", "y.jar.disabled"}})
                  .error(),
              "The profile switch would rename both `y.jar` and `y.jar.jar` to `y.jar.disabled`, so it renamed "
              "nothing");
    EXPECT_EQ(check_renames({{"p.jar", "q.jar.disabled"}, {"q.jar.disabled", "q.jar"}}).error(),
              "The profile switch would rename `p.jar` to `q.jar.disabled`, the name of `q.jar.disabled`, which it "
              "renames too, so it renamed nothing");
    // A name that is not UTF-8 is shown repaired, and still renamed as stored.
    EXPECT_EQ(check_renames({{"caf\xe9.jar", "caf\xe9.jar.disabled"}, {"caf\xe9.jar.jar", "caf\xe9.jar.disabled"}})
                  .error(),
              "The profile switch would rename both `caf\uFFFD.jar` and `caf\uFFFD.jar.jar` to "
              "`caf\uFFFD.jar.disabled`, so it renamed nothing");
}

TEST(ProfileSwitch, MissingFolderIsLeftAloneAndUnlistableFolderFails) {
    TempDir dir;
    EXPECT_TRUE(apply_profile(dir / "mods", keep_list("pvp")));
    EXPECT_FALSE(fs::exists(dir / "mods"));
    write_file(dir / "mods", "a file");
    auto failed = apply_profile(dir / "mods", keep_list("pvp"));
    ASSERT_FALSE(failed);
    EXPECT_THAT(failed.error(), kestrovane::testing::listing_a_file_fails());
}

}  // namespace
