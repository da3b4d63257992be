/*
 * Checks copy_mod_to_minecraft, which copies a named jar from the mod store under the
 * configuration folder into the game's mods folder under APPDATA. Each test lays out the store and
 * game folders in PlayerMachine's temporary tree, runs the copy to its end through await and then
 * inspects the folders. Together they fix its rules: only bare names, a name missing from the
 * store is a success, whatever the game already has is never replaced, and a failed or cut-off
 * copy leaves nothing behind.
 */
#include "commands/preset/mod_store_copy.hpp"

#include "platform/files.hpp"
#include "player_machine.hpp"
#include "support/file_size_limit.hpp"
#include "support/system.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

class ModStoreCopy : public kestrovane::testing::PlayerMachine {
protected:
    // Runs the back-end task on test.runtime's executor and blocks until it ends, so each test
    // gets its Result as a plain value.
    Result<void> copy(const std::string& name) { return await(copy_mod_to_minecraft(test.runtime, name)); }
};

TEST_F(ModStoreCopy, CopiesIntoAGameModsFolderItCreates) {
    write_file(store / "sodium.jar", "sodium bytes");
    auto copied = copy("sodium.jar");
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(read_file(mods / "sodium.jar"), "sodium bytes");
    EXPECT_EQ(read_file(store / "sodium.jar"), "sodium bytes") << "the store keeps its copy";
    // Exactly one entry means only sodium.jar is there, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(ModStoreCopy, ANameMissingFromTheStoreIsAQuietSuccessThatTouchesNothing) {
    auto copied = copy("absent.jar");
    ASSERT_TRUE(copied) << copied.error();
    // appdata is the whole APPDATA folder, so its absence shows nothing at all was created on the
    // game side.
    EXPECT_FALSE(fs::exists(appdata)) << "not even the game mods folder is created";

    // The store is looked at before the game directory is needed.
    ScopedEnv unset("APPDATA", nullptr);
    // With APPDATA unset a missing name still succeeds, which holds only because the store is
    // checked first; a present name then needs the game directory and fails with its error.
    EXPECT_TRUE(copy("absent.jar"));
    write_file(store / "present.jar", "x");
    auto failed = copy("present.jar");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "APPDATA not set");
}

TEST_F(ModStoreCopy, NeverReplacesWhatTheGameAlreadyHas) {
    write_file(store / "lithium.jar", "store copy");
    write_file(mods / "lithium.jar", "the player's own");
    // A folder under a mod's name also counts as something the game already has, so the copy
    // reports success and leaves it.
    fs::create_directories(mods / "folder.jar");
    write_file(store / "folder.jar", "store copy");
    for (const char* name : {"lithium.jar", "folder.jar"}) {
        auto copied = copy(name);
        EXPECT_TRUE(copied) << name << ": " << copied.error();
    }
    EXPECT_EQ(read_file(mods / "lithium.jar"), "the player's own");
    EXPECT_TRUE(fs::is_directory(mods / "folder.jar"));
}

TEST_F(ModStoreCopy, AFailedCopyLeavesNothingUnderTheName) {
    // A folder in the store where a mod file is expected cannot be copied.
    fs::create_directories(store / "folder.jar");
    auto from_folder = copy("folder.jar");
    ASSERT_FALSE(from_folder);
    // On Windows the copy fails with a system error text, elsewhere with the code's own
    // not_a_regular_file message.
    if (kestrovane::testing::on_windows()) {
        EXPECT_NE(from_folder.error().find("(os error "), std::string::npos) << from_folder.error();
    } else {
        EXPECT_EQ(from_folder.error(), platform::not_a_regular_file);
    }
    EXPECT_TRUE(fs::is_empty(mods));
}

TEST_F(ModStoreCopy, ACopyBrokenOffHalfwayLeavesNothingUnderTheName) {
    if (kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "the cap on the size of a process's files (RLIMIT_FSIZE) is Linux's; Windows has none";
    }
    // A copy that breaks off halfway (here: the file size limit) must not
    // leave a truncated jar that later installs would take as installed.
    write_file(store / "big.jar", std::string(256 * 1024, 'j'));
    auto cut_off = [&] {
        // The limit lives only inside the lambda, so it is lifted once the copy returns and the
        // checks below can work freely; 16 KiB against a 256 KiB jar breaks the write off well
        // before the end.
        kestrovane::testing::FileSizeLimit limit(16 * 1024);
        return copy("big.jar");
    }();
    ASSERT_FALSE(cut_off);
    EXPECT_NE(cut_off.error().find("(os error "), std::string::npos) << cut_off.error();
    EXPECT_TRUE(fs::is_empty(mods)) << "neither the name nor a temporary file stays behind";
}

TEST_F(ModStoreCopy, RefusesNamesThatAreNotBareBeforeTouchingAFile) {
    // A jar one level above the store gives "../outside.jar" something to reach, so the refusal is
    // shown to come from the name check rather than a missing file.
    write_file(config / "Kestrovane" / "outside.jar", "reachable as ../outside.jar from the store");
    for (const char* name : {"", ".", "..", "../outside.jar", "a/b.jar", "a\\b.jar", "C:x.jar"}) {
        auto copied = copy(name);
        ASSERT_FALSE(copied) << name;
        EXPECT_EQ(copied.error(), "Invalid mod filename") << name;
    }
    // No refused name reached the file system, so the game folder was never created.
    EXPECT_FALSE(fs::exists(appdata));
}

}  // namespace
