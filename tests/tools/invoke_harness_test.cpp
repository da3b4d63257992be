// The command harness as scripts use it: a real process, real folders.
#include <sys/wait.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;

struct Run {
    int status = -1;
    std::string output;
};

Run harness(const std::string& env, const std::string& args) {
    std::string command = env + " " KESTROVANE_BUILD_DIR "/kestrovane-invoke " + args + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(InvokeHarness, PrintsTheAnswerAndExitsZero) {
    TempDir dir;
    write_file(dir / ".minecraft/mods/a.jar", "abc");
    auto run = harness("APPDATA=" + dir.path().string(), "list_installed_mods");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("[{\"filename\":\"a.jar\",\"size\":3,\"last_modified\":", 0), 0u) << run.output;
}

TEST(InvokeHarness, PrintsTheRejectionTextAndExitsOne) {
    TempDir dir;
    auto env = "APPDATA=" + dir.path().string();
    auto unknown = harness(env, "no_such_command");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.output, "Command no_such_command not found\n");
    auto invalid = harness(env, "toggle_mod '{\"modFilename\":\"../x.jar\"}'");
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.output, "Invalid mod filename\n");
}

}  // namespace
