// The command harness as scripts use it: a real process, real folders.
#include <gtest/gtest.h>

#include "support/program.hpp"
#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;

TEST(InvokeHarness, PrintsTheAnswerAndExitsZero) {
    TempDir dir;
    write_file(dir / ".minecraft/mods/a.jar", "abc");
    // APPDATA points at the temporary folder, so the harness looks for .minecraft/mods inside it.
    ScopedEnv appdata("APPDATA", dir.path());
    auto run = run_harness({"list_installed_mods"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Only the start of the output is compared: last_modified comes next, and its value depends on
    // when the file was written.
    EXPECT_EQ(run.output.rfind("[{\"filename\":\"a.jar\",\"size\":3,\"last_modified\":", 0), 0u) << run.output;
}

TEST(InvokeHarness, PrintsTheRejectionTextAndExitsOne) {
    TempDir dir;
    ScopedEnv appdata("APPDATA", dir.path());
    // An unknown command and an argument the command rejects both end with status 1 and the
    // rejection text as the whole output.
    auto unknown = run_harness({"no_such_command"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.output, "Command no_such_command not found\n");
    // The filename climbs out of the mods folder with "../", which must be refused.
    auto invalid = run_harness({"toggle_mod", R"({"modFilename":"../x.jar"})"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.output, "Invalid mod filename\n");
}

}  // namespace
