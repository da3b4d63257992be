#include "platform/folders.hpp"

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::ScopedEnv;

TEST(GameDirectory, IsAppdataJoinedWithMinecraftWhetherOrNotItExists) {
    struct Case {
        const char* appdata;
        const char* expected;
    };
    for (const Case& c : {Case{"/no/such/place", "/no/such/place/.minecraft"},
                          Case{"/data/", "/data/.minecraft"},
                          Case{"", ".minecraft"}}) {
        ScopedEnv appdata("APPDATA", c.appdata);
        auto dir = platform::get_mc_dir();
        ASSERT_TRUE(dir) << dir.error();
        EXPECT_EQ(dir->string(), c.expected) << "APPDATA=" << c.appdata;
    }
}

TEST(GameDirectory, FailsWhenAppdataIsUnsetOrNotUnicode) {
    for (const char* value : {static_cast<const char*>(nullptr), "/bad\xff"}) {
        ScopedEnv appdata("APPDATA", value);
        auto dir = platform::get_mc_dir();
        ASSERT_FALSE(dir);
        EXPECT_EQ(dir.error(), "APPDATA not set");
    }
}

TEST(ConfigurationFolder, FollowsXdgConfigHomeThenHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(platform::config_dir()->string(), "/xdg/config");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(platform::config_dir()->string(), "/home/player/.config");
}

TEST(GameDirectory, ReportsAMissingHomeFirst) {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv appdata("APPDATA", "/data");
    auto dir = platform::get_mc_dir();
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "Could not find home directory");
}

TEST(ModStore, AppendsKestrovaneModsAsOneStep) {
    EXPECT_EQ(platform::mod_store_dir("/cfg").string(), "/cfg/Kestrovane/mods");
    EXPECT_EQ((platform::mod_store_dir("/cfg") / "a.jar").string(), "/cfg/Kestrovane/mods/a.jar");
    EXPECT_EQ(platform::app_data_dir("/cfg").string(), "/cfg/Kestrovane");
}

TEST(BareFileName, AcceptsOnlyNamesWithoutFolders) {
    for (const char* name : {"mod.jar", "my mod 1.2.jar.disabled", ".hidden", "..jar"}) {
        EXPECT_TRUE(platform::is_bare_file_name(name)) << name;
    }
    for (const char* name : {"", ".", "..", "a/b.jar", "/abs.jar", "a\\b.jar", "..\\x.jar", "C:evil.jar", "C:\\x.jar"}) {
        EXPECT_FALSE(platform::is_bare_file_name(name)) << name;
    }
}

TEST(OsErrorText, IsTheSystemSentenceWithItsCode) {
    EXPECT_EQ(platform::os_error_text(ENOENT), "No such file or directory (os error 2)");
    auto status = platform::file_status("/no/such/file");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "No such file or directory (os error 2)");
}

TEST(AtomicWrite, ReplacesTheFileWholeWithTheGivenMode) {
    kestrovane::testing::TempDir dir;
    auto target = dir / "account.json";
    kestrovane::testing::write_file(target, "old contents that are longer");
    ASSERT_TRUE(platform::write_file_atomically(target, "new", 0600));
    EXPECT_EQ(kestrovane::testing::read_file(target), "new");
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
