/*
 * Tests the profile switch, which renames the mods in a folder so that those kept by
 * keep_list(profile) end in ".jar" and the rest in ".jar.disabled". check_renames judges a whole
 * plan of renames against the listed entries. It refuses the plan if two files would share a new
 * name, if a file would land on a name that also moves or that is not a file, or if a new name is
 * too long. apply_profile renames nothing when that happens. Entries that are not files, and names
 * without a mod ending, stay untouched.
 */
#include "commands/minecraft/profile_switch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/directory.hpp"
#include "support/fifo.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Collects every entry name through platform::for_each_entry, whose callback returns true each
// time, and fails the test if listing fails.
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
    // Traced from the cases: disabling "x.jar.jar" gives "x.jar.disabled", dropping one ".jar".
    // "b.jar.disabled.jar" ends in ".jar" and so gains ".disabled". "notes.txt" has no mod ending
    // and stays, and an empty profile disables like "default".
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

// A folder or a FIFO named like a mod is no mod: left where it is, it
// neither replaces a file nor is replaced by one, and the files around it are
// switched.
TEST(ProfileSwitch, LeavesEntriesThatAreNotFilesAloneAndReplacesExistingFiles) {
    TempDir dir;
    fs::create_directories(dir / "d.jar");
    write_file(dir / "d.jar/inside.txt", "kept");
    write_file(dir / "d.jar.disabled", "the disabled mod");
    write_file(dir / "zz.jar", "zz");
    write_file(dir / "a.jar", "new");
    write_file(dir / "a.jar.disabled", "old");
    // d.jar.disabled is already disabled and stays put. a.jar is renamed onto the existing
    // a.jar.disabled, replacing the old file, as the last check confirms.
    std::set<std::string> expected = {"d.jar", "d.jar.disabled", "zz.jar.disabled", "a.jar.disabled"};
    if (!kestrovane::testing::on_windows()) {
        // FIFOs are made only off Windows, so pipe.jar joins the expected names only there.
        kestrovane::testing::make_fifo(dir / "pipe.jar");
        expected.insert("pipe.jar");
    }
    ASSERT_TRUE(apply_profile(dir.path(), keep_list("default")));
    EXPECT_EQ(names(dir.path()), expected);
    EXPECT_EQ(kestrovane::testing::read_file(dir / "d.jar/inside.txt"), "kept");
    EXPECT_EQ(kestrovane::testing::read_file(dir / "d.jar.disabled"), "the disabled mod");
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
    // Either order is accepted because the message names the two files in listing order, which the
    // folder does not fix.
    EXPECT_THAT(switched.error(), ::testing::AnyOf(
                                      "The profile switch would rename both `y.jar` and `y.jar.jar` to "
                                      "`y.jar.disabled`, so it renamed nothing",
                                      "The profile switch would rename both `y.jar.jar` and `y.jar` to "
                                      "`y.jar.disabled`, so it renamed nothing"));
    // All three files keep their names and contents, other.jar included: a refused plan renames
    // nothing at all.
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"y.jar", "y.jar.jar", "other.jar"}));
    EXPECT_EQ(kestrovane::testing::read_file(dir / "y.jar"), "plain");
    EXPECT_EQ(kestrovane::testing::read_file(dir / "y.jar.jar"), "doubled");
}

// The check alone, on planned renames in a fixed order: a shared new name in
// either order, a rename onto the name of an entry that moves as well or of
// one that is not a file, and a new name longer than any file system holds.
TEST(ProfileSwitch, CheckNamesEveryEntryOfARefusedRename) {
    // ModEntry pairs a listed name with whether it is a file; both renames here go to names absent
    // from the list, so they are accepted.
    const std::vector<ModEntry> files = {{"a.jar", true}, {"b.jar.disabled", true}};
    EXPECT_TRUE(check_renames({{"a.jar", "a.jar.disabled"}, {"b.jar.disabled", "b.jar"}}, files));
    EXPECT_TRUE(check_renames({}, {}));
    // 255 minus the 13 bytes of ".jar.disabled" is 242, so the new name is exactly 255 bytes and
    // still accepted.
    const std::string longest(255 - std::string_view(".jar.disabled").size(), 'm');
    EXPECT_TRUE(check_renames({{longest + ".jar", longest + ".jar.disabled"}}, {}));

    struct Case {
        std::vector<ModRename> renames;
        std::vector<ModEntry> entries;
        std::string refusal;
    };
    // 251 bytes plus ".jar.disabled" makes 264, over the 255-byte limit.
    const std::string too_long(251, 'n');
    // The first case puts z.jar between the colliding renames and still names y.jar first, in plan
    // order. The second refuses p.jar because its target q.jar.disabled moves too. The fourth
    // refuses a landing on sodium.jar because the listed entry of that name is not a file.
    const Case cases[] = {
        {{{"y.jar", "y.jar.disabled"}, {"z.jar", "z.jar.disabled"}, {"y.jar.jar", "y.jar.disabled"}},
         {},
         "The profile switch would rename both `y.jar` and `y.jar.jar` to `y.jar.disabled`, so it renamed nothing"},
        {{{"p.jar", "q.jar.disabled"}, {"q.jar.disabled", "q.jar"}},
         {},
         "The profile switch would rename `p.jar` to `q.jar.disabled`, the name of `q.jar.disabled`, which it renames "
         "too, so it renamed nothing"},
        // A name that is not UTF-8 is shown repaired, and still renamed as stored.
        {{{"caf\xe9.jar", "caf\xe9.jar.disabled"}, {"caf\xe9.jar.jar", "caf\xe9.jar.disabled"}},
         {},
         "The profile switch would rename both `caf\uFFFD.jar` and `caf\uFFFD.jar.jar` to `caf\uFFFD.jar.disabled`, so "
         "it renamed nothing"},
        {{{"a.jar", "a.jar.disabled"}, {"sodium.jar.disabled", "sodium.jar"}},
         {{"a.jar", true}, {"sodium.jar", false}, {"sodium.jar.disabled", true}},
         "The profile switch would rename `sodium.jar.disabled` to `sodium.jar`, the name of `sodium.jar`, which is "
         "not a file, so it renamed nothing"},
        {{{"a.jar", "a.jar.disabled"}, {too_long + ".jar", too_long + ".jar.disabled"}},
         {},
         "The profile switch would rename `" + too_long + ".jar` to `" + too_long +
             ".jar.disabled`, a name too long for the file system, so it renamed nothing"},
    };
    for (const Case& c : cases) {
        auto checked = check_renames(c.renames, c.entries);
        ASSERT_FALSE(checked) << c.refusal;
        EXPECT_EQ(checked.error(), c.refusal);
    }
}

TEST(ProfileSwitch, MissingFolderIsLeftAloneAndUnlistableFolderFails) {
    TempDir dir;
    // A missing mods folder counts as success and is not created.
    EXPECT_TRUE(apply_profile(dir / "mods", keep_list("pvp")));
    EXPECT_FALSE(fs::exists(dir / "mods"));
    // A file where the folder should be makes listing fail, and the system's error text is passed
    // on; listing_a_file_fails accepts each system's wording.
    write_file(dir / "mods", "a file");
    auto failed = apply_profile(dir / "mods", keep_list("pvp"));
    ASSERT_FALSE(failed);
    EXPECT_THAT(failed.error(), kestrovane::testing::listing_a_file_fails());
}

}  // namespace
