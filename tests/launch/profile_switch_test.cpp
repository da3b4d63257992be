#include "commands/minecraft/profile_switch.hpp"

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

// "x.jar" and "x.jar.jar" both become "x.jar.disabled": whichever comes
// second stays as it is rather than replace the first one's file.
TEST(ProfileSwitch, NeverRenamesTwoModsOntoOneName) {
    TempDir dir;
    write_file(dir / "x.jar", "plain");
    write_file(dir / "x.jar.jar", "doubled");
    ASSERT_TRUE(apply_profile(dir.path(), keep_list("default")));
    std::set<std::string> after = names(dir.path());
    ASSERT_EQ(after.size(), 2u);
    ASSERT_TRUE(after.contains("x.jar.disabled"));
    std::set<std::string> contents;
    for (const std::string& name : after) contents.insert(kestrovane::testing::read_file(dir / name));
    EXPECT_EQ(contents, (std::set<std::string>{"plain", "doubled"}));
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
