/*
 * Tests the commands that work on the game's mods folder: detecting the game and Fabric folders,
 * listing mods, installing a picked jar, uninstalling and toggling, plus the pure toggled_name.
 * Each test lays out files under a temporary root, with APPDATA and the configuration folder
 * pointed into it. It runs one command in-process through the test services and checks both the
 * answer and what is left on disk. Failures are compared with the system's own error text, which
 * not_found builds per platform.
 */
#include "commands/minecraft/mods_folder.hpp"

#include <gtest/gtest.h>

#include "platform/folders.hpp"
#include "support/config_dir.hpp"
#include "support/file_size_limit.hpp"
#include "support/file_time.hpp"
#include "support/invoke.hpp"
#include "support/reported_size.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::on_windows;
using kestrovane::testing::read_file;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// The system's sentence for a missing file (Windows: ERROR_FILE_NOT_FOUND).
std::string not_found() { return kestrovane::testing::system_error_text("No such file or directory (os error 2)", 2); }

// Commands answer paths in this text form, so expected values match on every platform.
std::string text(const fs::path& path) { return platform::path_text(path); }

// A player's machine in a temporary folder: APPDATA holds the game directory,
// the configuration folder the mod store.
class ModsFolder : public ::testing::Test {
protected:
    // Members are initialised in declaration order: root first, then the paths built from it, then
    // the environment overrides that point the commands at those paths.
    TempDir root;
    fs::path appdata = root / "appdata";
    fs::path config = root / "config";
    fs::path mc = appdata / ".minecraft";
    fs::path mods = mc / "mods";
    fs::path store = config / "Kestrovane" / "mods";
    ScopedEnv appdata_env{"APPDATA", appdata};
    kestrovane::testing::ScopedConfigDir config_env{config};
    kestrovane::testing::TestServices test;

    // args must be valid JSON, since the parse result is taken with value(). "{}" suits commands
    // without arguments.
    kestrovane::testing::Outcome run(const std::string& command, const char* args = "{}") {
        return kestrovane::testing::invoke(test.services, command, json::parse(args).value());
    }
};

TEST_F(ModsFolder, DetectMinecraftDirAnswersThePathEvenWhenMissing) {
    auto outcome = run("detect_minecraft_dir");
    ASSERT_TRUE(outcome.ok);
    // The answer is the computed .minecraft path under APPDATA, though nothing was created there.
    EXPECT_EQ(outcome.value, json::Value(text(mc)));
}

TEST_F(ModsFolder, DetectMinecraftDirPassesOnTheLookupFailure) {
    // With APPDATA unset for this test, the lookup fails and its message becomes the command's
    // error.
    ScopedEnv unset("APPDATA", nullptr);
    auto outcome = run("detect_minecraft_dir");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "APPDATA not set");
}

TEST_F(ModsFolder, DetectFabricDirLooksForAnEntryNamedLikeTheLoader) {
    // Without a versions folder the answer is false, not an error.
    EXPECT_EQ(run("detect_fabric_dir").value, json::Value(false)) << "no versions folder";
    struct Case {
        const char* entry;
        bool folder;
        bool found;
    };
    // Traced: 1.21.4 lacks the prefix, and Fabric-loader-0.16 differs in case. A bare file named
    // fabric-loader- and a full loader folder both count, so files and folders alike match.
    for (const Case& c : {Case{"1.21.4", true, false}, Case{"Fabric-loader-0.16", true, false},
                          Case{"fabric-loader-", false, true}, Case{"fabric-loader-0.16.10-1.21.4", true, true}}) {
        // Each case starts from an empty versions folder, so only its own entry is seen.
        fs::remove_all(mc / "versions");
        if (c.folder) {
            fs::create_directories(mc / "versions" / c.entry);
        } else {
            write_file(mc / "versions" / c.entry, "");
        }
        auto outcome = run("detect_fabric_dir");
        ASSERT_TRUE(outcome.ok) << outcome.text();
        EXPECT_EQ(outcome.value, json::Value(c.found)) << c.entry;
    }
}

TEST_F(ModsFolder, ListWithoutAModsFolderIsEmpty) {
    auto outcome = run("list_installed_mods");
    ASSERT_TRUE(outcome.ok);
    // A missing mods folder gives an empty list, not a failure.
    EXPECT_EQ(outcome.value, json::Value::array());
}

TEST_F(ModsFolder, ListKeepsJarAndDisabledJarEntriesInDirectoryOrder) {
    write_file(mods / "a.jar", "12345");
    write_file(mods / "b.jar.disabled", "xy");
    write_file(mods / "x.zip", "");
    write_file(mods / "d.JAR", "");
    // Traced: a.jar, b.jar.disabled and even the e.jar folder are listed; x.zip and the upper-case
    // d.JAR are not.
    fs::create_directories(mods / "e.jar");
    // A fixed time gives b.jar.disabled a known last_modified.
    kestrovane::testing::set_modified_seconds(mods / "b.jar.disabled", 1700000000);

    auto outcome = run("list_installed_mods");
    ASSERT_TRUE(outcome.ok) << outcome.text();

    // The listing follows the folder's own order, so the expected order is read from the same
    // iteration.
    std::vector<std::string> directory_order;
    for (const auto& entry : fs::directory_iterator(mods)) {
        auto name = entry.path().filename().string();
        if (name == "a.jar" || name == "b.jar.disabled" || name == "e.jar") directory_order.push_back(name);
    }
    ASSERT_EQ(outcome.value.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& mod = outcome.value[i];
        EXPECT_EQ(mod["filename"], directory_order[i]);
        // rfind from position 0 checks that the text starts with filename, the first declared
        // field.
        EXPECT_EQ(json::to_text(mod).rfind("{\"filename\":", 0), 0u) << "fields in declaration order";
        EXPECT_EQ(mod["size"], kestrovane::testing::reported_size(mods / directory_order[i]));
        EXPECT_EQ(mod["last_modified"], kestrovane::testing::modified_seconds(mods / directory_order[i]));
        EXPECT_EQ(mod["enabled"], directory_order[i] != "b.jar.disabled");
    }
}

TEST_F(ModsFolder, ListFailsForAModDatedBefore1970) {
    write_file(mods / "a.jar", "");
    write_file(mods / "old.jar", "");
    // A time one day before the epoch fails the whole listing, not just that entry.
    kestrovane::testing::set_modified_seconds(mods / "old.jar", -86400);
    auto outcome = run("list_installed_mods");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "second time provided was later than self");
}

TEST_F(ModsFolder, ListFailsWithTheSystemTextForABrokenLink) {
    if (on_windows()) {
        GTEST_SKIP() << "symbolic links on Windows need a privilege or developer mode (and Wine makes none)";
    }
    fs::create_directories(mods);
    // The link names a missing file, so reading its details fails with not-found.
    fs::create_symlink(root / "nowhere.jar", mods / "dangling.jar");
    auto outcome = run("list_installed_mods");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), not_found());
}

TEST_F(ModsFolder, InstallCreatesTheFolderAndReplacesAnExistingFile) {
    write_file(root / "picked.jar", "new");
    auto args = json::Value{{"sourcePath", text(root / "picked.jar")}, {"modFilename", "mod.jar"}};
    auto first = kestrovane::testing::invoke(test.services, "install_mod", args);
    ASSERT_TRUE(first.ok) << first.text();
    // A successful install answers null and creates the mods folder on the way.
    EXPECT_EQ(first.value, json::Value(nullptr));
    EXPECT_EQ(read_file(mods / "mod.jar"), "new");

    // The second install overwrites a different existing file instead of refusing.
    write_file(mods / "mod.jar", "old");
    ASSERT_TRUE(kestrovane::testing::invoke(test.services, "install_mod", args).ok);
    EXPECT_EQ(read_file(mods / "mod.jar"), "new");
    EXPECT_FALSE(fs::exists(store)) << "nothing goes into the mod store";
}

TEST_F(ModsFolder, AnInstallCutOffPartWayLeavesTheOldFileWhole) {
    if (on_windows()) GTEST_SKIP() << "Windows cannot cap the size of a process's files (RLIMIT_FSIZE)";
    write_file(root / "big.jar", std::string(64 * 1024, 'n'));
    write_file(mods / "big.jar", "the old mod");
    auto args = json::Value{{"sourcePath", text(root / "big.jar")}, {"modFilename", "big.jar"}};
    kestrovane::testing::Outcome outcome;
    {
        // 4096 bytes is far below the 64 KiB source, and the cap is held only for this block.
        kestrovane::testing::FileSizeLimit limit(4096);
        outcome = kestrovane::testing::invoke(test.services, "install_mod", args);
    }
    EXPECT_EQ(outcome.text(), "File too large (os error 27)");
    EXPECT_EQ(read_file(mods / "big.jar"), "the old mod");
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(ModsFolder, InstallFailsWithTheSystemTextForAMissingSource) {
    auto args = json::Value{{"sourcePath", text(root / "missing.jar")}, {"modFilename", "mod.jar"}};
    auto outcome = kestrovane::testing::invoke(test.services, "install_mod", args);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), not_found());
}

TEST_F(ModsFolder, EveryCommandRefusesANameThatIsNotBareBeforeTouchingFiles) {
    write_file(root / "picked.jar", "x");
    write_file(mods / "keep.jar", "x");
    using namespace std::string_literals;
    // Cut at its NUL, the last name would be keep.jar.
    for (const std::string& name : {"../keep.jar"s, ".."s, "sub/a.jar"s, "C:a.jar"s, ""s, "a\\b.jar"s, "keep.jar\0.exe"s}) {
        auto install = kestrovane::testing::invoke(
            test.services, "install_mod",
            json::Value{{"sourcePath", text(root / "picked.jar")}, {"modFilename", name}});
        auto uninstall = kestrovane::testing::invoke(test.services, "uninstall_mod", json::Value{{"modFilename", name}});
        auto toggle = kestrovane::testing::invoke(test.services, "toggle_mod", json::Value{{"modFilename", name}});
        for (const auto* outcome : {&install, &uninstall, &toggle}) {
            EXPECT_FALSE(outcome->ok) << name;
            EXPECT_EQ(outcome->text(), "Invalid mod filename") << name;
        }
    }
    // Nothing was removed, moved or written outside the mods folder, such as an a.jar beside it.
    EXPECT_TRUE(fs::exists(mods / "keep.jar"));
    EXPECT_TRUE(fs::exists(root / "picked.jar"));
    EXPECT_FALSE(fs::exists(mc / "a.jar"));
}

TEST_F(ModsFolder, UninstallRemovesTheGameAndStoreCopiesOfThatExactName) {
    write_file(mods / "x.jar.disabled", "");
    write_file(store / "x.jar.disabled", "");
    write_file(store / "x.jar", "");
    // Only the exact name goes, from both the game folder and the store; x.jar in the store
    // remains.
    auto outcome = run("uninstall_mod", R"({"modFilename":"x.jar.disabled"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_FALSE(fs::exists(mods / "x.jar.disabled"));
    EXPECT_FALSE(fs::exists(store / "x.jar.disabled"));
    EXPECT_TRUE(fs::exists(store / "x.jar"));
    // A name found in neither folder still succeeds with null.
    EXPECT_EQ(run("uninstall_mod", R"({"modFilename":"nowhere.jar"})").value, json::Value(nullptr));
}

TEST(ToggledName, SwitchesTheSuffixAndCollapsesRepeats) {
    struct Case {
        const char* name;
        std::optional<std::string> toggled;
    };
    // Traced: a trailing run of .jar and .jar.disabled collapses, so a.jar.jar acts as a.jar and
    // a.jar.disabled.jar.disabled as a.jar.disabled. A .disabled before .jar stays part of the
    // name. Names that do not end in a lower-case .jar or .jar.disabled have no toggle.
    for (const Case& c : {Case{"a.jar", "a.jar.disabled"}, Case{"a.jar.disabled", "a.jar"},
                          Case{"a.jar.jar", "a.jar.disabled"}, Case{"a.jar.disabled.jar.disabled", "a.jar"},
                          Case{"a.disabled.jar", "a.disabled.jar.disabled"}, Case{"readme.txt", std::nullopt},
                          Case{"a.JAR", std::nullopt}}) {
        EXPECT_EQ(toggled_name(c.name), c.toggled) << c.name;
    }
}

TEST_F(ModsFolder, ToggleRenamesAndAnswersTheNewBareName) {
    write_file(mods / "a.jar", "mod");
    auto off = run("toggle_mod", R"({"modFilename":"a.jar"})");
    ASSERT_TRUE(off.ok) << off.text();
    // The answer is the new bare name, and the contents move with it.
    EXPECT_EQ(off.value, json::Value("a.jar.disabled"));
    EXPECT_EQ(read_file(mods / "a.jar.disabled"), "mod");
    auto on = run("toggle_mod", R"({"modFilename":"a.jar.disabled"})");
    EXPECT_EQ(on.value, json::Value("a.jar"));
    EXPECT_TRUE(fs::exists(mods / "a.jar"));
}

TEST_F(ModsFolder, ToggleOntoAnExistingTargetReplacesIt) {
    write_file(mods / "a.jar", "current");
    write_file(mods / "a.jar.disabled", "older");
    auto outcome = run("toggle_mod", R"({"modFilename":"a.jar"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    // The file already at the target name is replaced by the toggled one, and the source name is
    // gone.
    EXPECT_EQ(read_file(mods / "a.jar.disabled"), "current");
    EXPECT_FALSE(fs::exists(mods / "a.jar"));
}

// Removed first as the stale file of the new name, the entry would be lost:
// a folder, or a file that the folder would then take the place of.
TEST_F(ModsFolder, ToggleNeitherReplacesNorReplacesWithAFolder) {
    struct Case {
        const char* file;
        const char* folder;
        const char* toggled;
        const char* refusal;
    };
    // Case one toggles a file onto a folder's name. Case two toggles a folder named d.jar onto an
    // existing file's name. Both must be refused with nothing moved.
    for (const Case& c : {
             Case{"a.jar", "a.jar.disabled", "a.jar",
                  "The toggle would rename `a.jar` to `a.jar.disabled`, the name of `a.jar.disabled`, which is not a "
                  "file, so it renamed nothing"},
             Case{"d.jar.disabled", "d.jar", "d.jar",
                  "The toggle would rename `d.jar` to `d.jar.disabled`, the name of a file, and `d.jar` is not one, so "
                  "it renamed nothing"},
         }) {
        write_file(mods / c.file, "the mod");
        write_file(mods / c.folder / "inside.txt", "inside");
        auto outcome = run("toggle_mod", json::to_text(json::Value{{"modFilename", c.toggled}}).c_str());
        EXPECT_FALSE(outcome.ok) << c.toggled;
        EXPECT_EQ(outcome.text(), c.refusal);
        EXPECT_EQ(read_file(mods / c.file), "the mod") << c.toggled;
        EXPECT_EQ(read_file(mods / c.folder / "inside.txt"), "inside") << c.toggled;
        // Empties the folder so the next case starts clean.
        fs::remove_all(mods);
    }
}

TEST_F(ModsFolder, ToggleOfAMissingFileChangesNothing) {
    write_file(mods / "a.jar.disabled", "keep");
    auto outcome = run("toggle_mod", R"({"modFilename":"a.jar"})");
    EXPECT_FALSE(outcome.ok);
    // The missing source fails with not-found, and the disabled copy of the same mod is untouched.
    EXPECT_EQ(outcome.text(), not_found());
    EXPECT_EQ(read_file(mods / "a.jar.disabled"), "keep");
    // readme.txt has no toggled name, so it is refused as an invalid mod filename.
    EXPECT_EQ(run("toggle_mod", R"({"modFilename":"readme.txt"})").text(), "Invalid mod filename");
}

}  // namespace
