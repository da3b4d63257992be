// install_mod through build/kestrovane-invoke, as a script runs it: what the
// player picked may be a FIFO or a device, the name as long as the file system
// allows, and the process may run under a file-size limit.
#include <gtest/gtest.h>

#include <functional>

#include "json/record.hpp"
#include "platform/folders.hpp"
#include "support/config_dir.hpp"
#include "support/fifo.hpp"
#include "support/file_size_limit.hpp"
#include "support/program.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::on_windows;
using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Runs the harness program against a temporary root. APPDATA puts the game's mods folder under
// root, and the configuration folder is moved there too.
class InstallModHarness : public ::testing::Test {
protected:
    kestrovane::testing::ProgramRun install(const fs::path& source, const std::string& name) {
        // install_mod receives its arguments as one JSON text, with the source path in the
        // platform's path form.
        return run_harness(
            {"install_mod", json::to_text(json::Value{{"sourcePath", platform::path_text(source)}, {"modFilename", name}})});
    }
    std::size_t entries(const fs::path& folder) {
        // Counts every entry of a folder, to show no temporary file was left beside the mod.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    TempDir root;
    fs::path mods = root / "appdata/.minecraft/mods";
    ScopedEnv appdata{"APPDATA", root / "appdata"};
    kestrovane::testing::ScopedConfigDir config{root / "config"};
};

// The temporary file's name is short whatever the target's.
TEST_F(InstallModHarness, ANameAsLongAsTheFileSystemAllowsIsInstalled) {
    // 251 letters plus .jar make a 255-byte name, the usual per-name limit, so no longer name
    // could be formed from it.
    const std::string name = std::string(251, 'i') + ".jar";
    write_file(root / "picked.jar", "picked");
    auto run = install(root / "picked.jar", name);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(mods / name), "picked");
}

TEST_F(InstallModHarness, ASourceThatIsNotARegularFileIsRefusedAtOnceAndWritesNothing) {
    if (on_windows()) GTEST_SKIP() << "Windows has no FIFO or device at a path on disk (its pipes and devices live apart)";
    // Each special is made at the same path. Opening a FIFO with no writer blocks, and /dev/zero
    // never reaches its end, so the source must be refused by its type before any read.
    const std::pair<const char*, std::function<void(const fs::path&)>> specials[] = {
        {"a FIFO", [](const fs::path& path) { kestrovane::testing::make_fifo(path); }},
        {"a link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        {"a folder", [](const fs::path& path) { fs::create_directories(path); }},
    };
    write_file(mods / "m.jar", "the old mod");
    for (const auto& [what, make] : specials) {
        const fs::path source = root / "special";
        // Clears the previous case's special so each can be created afresh.
        fs::remove_all(source);
        make(source);
        auto run = install(source, "m.jar");
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_EQ(run.output, platform::path_text(source) + ": Not a regular file\n") << what;
        EXPECT_EQ(read_file(mods / "m.jar"), "the old mod") << what;
        // Only the old m.jar remains, untouched.
        EXPECT_EQ(entries(mods), 1u) << what << ": no temporary file left";
    }
}

TEST_F(InstallModHarness, AnInstallPastTheFileSizeLimitFailsAndLeavesNothingBehind) {
    if (on_windows()) GTEST_SKIP() << "Windows cannot cap the size of a process's files";
    // The 64 KiB source is four times the 16 KiB cap, so the write must fail part way.
    write_file(root / "big.jar", std::string(64 * 1024, 'b'));
    write_file(mods / "big.jar", "the old mod");
    kestrovane::testing::ProgramRun run;
    {
        // The harness gets the cap, and the file-size signal at its default.
        kestrovane::testing::FileSizeLimit limit(16 * 1024);
        run = install(root / "big.jar", "big.jar");
    }
    EXPECT_EQ(run.status, 1) << "ended by a signal: " << !run.status;
    EXPECT_EQ(run.output, "File too large (os error 27)\n");
    // The old mod is intact and nothing lies beside it, so the partial write never reached the
    // mod's own name.
    EXPECT_EQ(read_file(mods / "big.jar"), "the old mod");
    EXPECT_EQ(entries(mods), 1u) << "no temporary file left";
}

}  // namespace
