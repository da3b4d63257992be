// The temporary files of an install or a download that the system cut off,
// cleared away when the program starts (tried through build/kestrovane-invoke,
// which starts as the program does).
#include <gtest/gtest.h>

#include <chrono>

#include "support/config_dir.hpp"
#include "support/file_time.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::run_harness;
using kestrovane::testing::set_modified_seconds;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

std::int64_t seconds_ago(std::int64_t seconds) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return now.count() - seconds;
}

TEST(LeftoverTemporaries, OnlyOurOwnOlderThanAnHourAreRemovedAtStart) {
    kestrovane::testing::TempDir root;
    kestrovane::testing::ScopedEnv appdata{"APPDATA", root / "appdata"};
    kestrovane::testing::ScopedConfigDir config{root / "config"};
    const fs::path mods = root / "appdata/.minecraft/mods";
    const fs::path store = root / "config/Kestrovane/mods";

    struct Entry {
        fs::path path;
        std::int64_t age_seconds;
        bool removed;
    };
    const Entry entries[] = {
        {mods / ".kestrovane-0123456789ab.tmp", 2 * 3600, true},
        {store / ".kestrovane-zzzzzzzzzzzz.tmp", 3601 + 60, true},
        // Another running copy may still be writing these.
        {mods / ".kestrovane-aaaaaaaaaaaa.tmp", 0, false},
        {store / ".kestrovane-bbbbbbbbbbbb.tmp", 3600 - 120, false},
        // Not of our form, however old.
        {mods / ".kestrovane-0123.tmp", 2 * 3600, false},
        {mods / ".kestrovane-ABCDEFGHIJKL.tmp", 2 * 3600, false},
        {mods / "kestrovane-0123456789ab.tmp", 2 * 3600, false},
        {mods / "old.jar", 2 * 3600, false},
        {store / "old.jar", 2 * 3600, false},
    };
    for (const Entry& entry : entries) {
        write_file(entry.path, "x");
        set_modified_seconds(entry.path, seconds_ago(entry.age_seconds));
    }
    // A folder of that form is no file of ours.
    const fs::path folder = store / ".kestrovane-cccccccccccc.tmp";
    fs::create_directories(folder);
    set_modified_seconds(folder, seconds_ago(2 * 3600));

    auto run = run_harness({"detect_minecraft_dir"});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const Entry& entry : entries) {
        EXPECT_EQ(fs::exists(entry.path), !entry.removed) << entry.path;
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
