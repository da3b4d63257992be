// The programs the launch runs by a bare name (which, unzip) are looked up
// on PATH and in the system folders, never in the current folder, where any
// file left there would stand in for them.
#include <windows.h>

#include <gtest/gtest.h>

#include "launch/stand_in.hpp"
#include "platform/process.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::install_stand_in;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::stand_in_runs;
using kestrovane::testing::StandInBehaviour;
using kestrovane::testing::TempDir;
namespace fs = std::filesystem;

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST(ProgramSearch, ABareNameIsNeverRunFromTheCurrentFolder) {
    TempDir dir;
    const fs::path here = dir / "current";
    const fs::path bin = dir / "bin";
    install_stand_in(here, "which");
    ASSERT_TRUE(platform::create_dir_all(bin));
    const fs::path record = dir / "record";
    StandInBehaviour behaviour(record);
    CurrentFolder current(here);
    {
        // A relative folder on PATH names the current folder too.
        ScopedEnv path("PATH", ".;current;" + platform::path_text(bin));
        auto ran = platform::run_to_completion("which", {"java"});
        EXPECT_FALSE(ran) << "ran with status " << ran->exit_code.value_or(-1);
        EXPECT_TRUE(stand_in_runs(record).empty());
    }
    // The one on PATH is found, and that one is started.
    install_stand_in(bin, "which");
    ScopedEnv path("PATH", bin);
    auto ran = platform::run_to_completion("which", {"java"});
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 0);
    EXPECT_EQ(stand_in_runs(record).size(), 1u);
}

}  // namespace
