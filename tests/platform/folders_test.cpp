#include "platform/folders.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <compare>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
namespace fs = std::filesystem;
using kestrovane::testing::on_windows;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::system_error_text;

// The folder rules of Linux, which Windows replaces with its known folders
// (tried on Windows by the tests in tests/windows).
constexpr const char* linux_folders =
    "HOME and XDG_CONFIG_HOME are Linux's folder rules; Windows asks its known-folder service";

TEST(GameDirectory, IsAppdataJoinedWithMinecraftWhetherOrNotItExists) {
    struct Case {
        const char* appdata;
        const char* expected;
    };
    // The system's own join: a backslash on Windows, unless the folder
    // already ends in a separator.
    const std::vector<Case> cases =
        on_windows() ? std::vector<Case>{{"C:\\no\\such\\place", "C:\\no\\such\\place\\.minecraft"},
                                         {"C:\\data\\", "C:\\data\\.minecraft"},
                                         {"C:/data/", "C:/data/.minecraft"}}
                     : std::vector<Case>{{"/no/such/place", "/no/such/place/.minecraft"},
                                         {"/data/", "/data/.minecraft"}};
    for (const Case& c : cases) {
        ScopedEnv appdata("APPDATA", c.appdata);
        auto dir = platform::get_mc_dir();
        ASSERT_TRUE(dir) << "APPDATA=" << c.appdata << ": " << dir.error();
        EXPECT_EQ(platform::path_text(*dir), c.expected) << "APPDATA=" << c.appdata;
    }
}

TEST(GameDirectory, AnEmptyAppdataGivesTheRelativeFolder) {
    ScopedEnv appdata("APPDATA", "");
    auto dir = platform::get_mc_dir();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(platform::path_text(*dir), ".minecraft");
}

TEST(GameDirectory, FailsWhenAppdataIsUnset) {
    ScopedEnv appdata("APPDATA", nullptr);
    auto dir = platform::get_mc_dir();
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "APPDATA not set");
}

TEST(GameDirectory, FailsWhenAppdataIsNotUnicode) {
    if (on_windows()) {
        GTEST_SKIP() << "Windows keeps the environment in UTF-16, where bytes that are not UTF-8 cannot be set; "
                        "tests/windows sets APPDATA to a lone surrogate instead";
    }
    ScopedEnv appdata("APPDATA", "/bad\xff");
    auto dir = platform::get_mc_dir();
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "APPDATA not set");
}

TEST(ConfigurationFolder, FollowsXdgConfigHomeThenHome) {
    if (on_windows()) GTEST_SKIP() << linux_folders;
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(platform::config_dir()->string(), "/xdg/config");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(platform::config_dir()->string(), "/home/player/.config");
}

TEST(GameDirectory, ReportsAMissingHomeFirst) {
    if (on_windows()) GTEST_SKIP() << linux_folders;
    ScopedEnv home("HOME", nullptr);
    ScopedEnv appdata("APPDATA", "/data");
    auto dir = platform::get_mc_dir();
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error(), "Could not find home directory");
}

TEST(ModStore, AppendsKestrovaneModsAsOneStep) {
    // Windows joins with a backslash, so its path text holds both separators.
    const fs::path config = on_windows() ? "C:\\cfg" : "/cfg";
    const std::string base = on_windows() ? "C:\\cfg\\" : "/cfg/";
    const std::string separator = on_windows() ? "\\" : "/";
    EXPECT_EQ(platform::path_text(platform::mod_store_dir(config)), base + "Kestrovane/mods");
    EXPECT_EQ(platform::path_text(platform::mod_store_dir(config) / "a.jar"),
              base + "Kestrovane/mods" + separator + "a.jar");
    EXPECT_EQ(platform::path_text(platform::app_data_dir(config)), base + "Kestrovane");
}

TEST(BareFileName, AcceptsOnlyNamesWithoutFolders) {
    for (const char* name : {"mod.jar", "my mod 1.2.jar.disabled", ".hidden", "..jar"}) {
        EXPECT_TRUE(platform::is_bare_file_name(name)) << name;
    }
    for (const char* name : {"", ".", "..", "a/b.jar", "/abs.jar", "a\\b.jar", "..\\x.jar", "C:evil.jar", "C:\\x.jar"}) {
        EXPECT_FALSE(platform::is_bare_file_name(name)) << name;
    }
}

TEST(BareFileName, RefusesOnWindowsTheNamesItWouldStoreUnderAnother) {
    // Windows drops a trailing dot or blank: the file would land on "mod.jar".
    for (const char* name : {"mod.jar.", "sp.jar ", "mod.jar. .", "..."}) {
        EXPECT_EQ(platform::is_bare_file_name(name), !on_windows()) << name;
    }
    EXPECT_TRUE(platform::is_bare_file_name(" mod.jar")) << "only the end of a name is dropped";
}

TEST(BareFileName, RefusesOnWindowsTheNamesOfDevices) {
    // Windows opens the device for these in any folder, whatever follows the first dot.
    for (const char* name : {"nul.jar", "CON", "con.jar", "Aux", "prn.tar.gz", "COM1.txt", "com0.jar", "lpt9",
                             "LPT1.txt", "nul .jar", "COM\xC2\xB9.jar", "lpt\xC2\xB3", "CONIN$.jar", "conout$.txt",
                             "Conout$ .jar", "CONIN$"}) {
        EXPECT_EQ(platform::is_bare_file_name(name), !on_windows()) << name;
    }
    // Only the device's exact name before the first dot.
    for (const char* name : {"console.jar", "nul-mod.jar", "com10.jar", "comx.jar", "lpt.jar", "com\xC2\xB4.jar",
                             "mod.con", "my nul.jar", ".nul", "conin.jar",
                             "conout.jar", "conin$x.jar", "con$.jar"}) {
        EXPECT_TRUE(platform::is_bare_file_name(name)) << name;
    }
}

// Two names are one file on Windows whatever their case, by the system's
// upper-case table, which maps one UTF-16 unit to one; on Linux only when
// they are the same bytes.
TEST(FileNameComparison, MatchesNamesAsTheFileSystemDoes) {
    struct Case {
        const char* a;
        const char* b;
        bool one_file_on_windows;
    };
    for (const Case& c : {
             Case{"x.jar.disabled", "X.JAR.Disabled", true},
             Case{"caf\xC3\xA9.jar", "CAF\xC3\x89.jar", true},         // é and É
             Case{"\xD0\xB6.jar", "\xD0\x96.jar", true},               // Cyrillic zhe
             Case{"stra\xC3\x9F" "e.jar", "STRASSE.jar", false},      // ß has no one-unit capital
             Case{"x.jar", "x.jar ", false},
             Case{"a.jar", "b.jar", false},
             Case{"\xED\xA0\x80.jar", "\xED\xA0\x80.JAR", true},       // an unpaired surrogate, as listed
         }) {
        const bool one_file = on_windows() ? c.one_file_on_windows : std::string_view(c.a) == c.b;
        EXPECT_EQ(platform::compare_file_names(c.a, c.b) == 0, one_file) << c.a << " | " << c.b;
        EXPECT_EQ(platform::compare_file_names(c.b, c.a) == 0, one_file) << c.b << " | " << c.a;
        EXPECT_EQ(platform::compare_file_names(c.a, c.a), std::weak_ordering::equivalent) << c.a;
        if (!one_file) {
            EXPECT_NE(platform::compare_file_names(c.a, c.b) < 0, platform::compare_file_names(c.b, c.a) < 0)
                << "an order, for a set of names: " << c.a << " | " << c.b;
        }
    }
}

// Linux counts a name's bytes, Windows its UTF-16 units: "é" is two bytes
// and one unit, a character beyond the first plane four bytes and two units.
TEST(FileNameLength, IsTheFileSystemsLimit) {
    struct Case {
        std::string name;
        bool fits_on_linux;
        bool fits_on_windows;
    };
    std::string e_acute, clef;
    for (int i = 0; i < 128; ++i) {
        e_acute += "\xC3\xA9";
        clef += "\xF0\x9D\x84\x9E";  // U+1D11E
    }
    for (const Case& c : {
             Case{std::string(255, 'm'), true, true},
             Case{std::string(256, 'm'), false, false},
             Case{e_acute, false, true},                 // 256 bytes, 128 units
             Case{clef.substr(4) + "m", false, true},    // 509 bytes, 255 units
             Case{clef, false, false},                   // 512 bytes, 256 units
         }) {
        EXPECT_EQ(platform::name_fits_file_system(c.name), on_windows() ? c.fits_on_windows : c.fits_on_linux)
            << c.name.size() << " bytes";
    }
    // The system agrees, at the limit.
    kestrovane::testing::TempDir dir;
    EXPECT_TRUE(platform::write_file(dir / std::string(255, 'm'), ""));
    EXPECT_FALSE(platform::write_file(dir / std::string(256, 'm'), ""));
}

TEST(OsErrorText, IsTheSystemSentenceWithItsCode) {
    EXPECT_EQ(platform::os_error_text(ENOENT), system_error_text("No such file or directory (os error 2)", 2));
    // On Windows the first missing part of the path is a folder.
    auto status = platform::file_status("/no/such/file");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), system_error_text("No such file or directory (os error 2)", 3));
}

TEST(AtomicWrite, ReplacesTheFileWhole) {
    kestrovane::testing::TempDir dir;
    auto target = dir / "account.json";
    kestrovane::testing::write_file(target, "old contents that are longer");
    ASSERT_TRUE(platform::write_file_atomically(target, "new"));
    EXPECT_EQ(kestrovane::testing::read_file(target), "new");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicWrite, WritesAndCopiesANameAsLongAsTheSystemTakes) {
    // 255 is the longest file name on both systems (bytes on Linux, UTF-16
    // units on Windows); the temporary name must not add to it.
    kestrovane::testing::TempDir dir;
    const std::string longest = std::string(251, 'm') + ".jar";
    ASSERT_TRUE(platform::write_file_atomically(dir / longest, "written"));
    EXPECT_EQ(kestrovane::testing::read_file(dir / longest), "written");
    fs::create_directory(dir / "copy");
    ASSERT_TRUE(platform::copy_file_atomically(dir / longest, dir / "copy" / longest));
    EXPECT_EQ(kestrovane::testing::read_file(dir / "copy" / longest), "written");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "copy"), {}), 1);
}

TEST(AtomicWrite, GivesTheFileTheGivenMode) {
    if (on_windows()) GTEST_SKIP() << "POSIX file modes are Linux's; Windows files carry no mode";
    kestrovane::testing::TempDir dir;
    auto target = dir / "account.json";
    kestrovane::testing::write_file(target, "old contents that are longer");
    ASSERT_TRUE(platform::write_file_atomically(target, "new", 0600));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
