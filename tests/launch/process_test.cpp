#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "stand_in.hpp"
#include "support/file_wait.hpp"
#include "support/process_session.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::on_windows;
using kestrovane::testing::system_error_text;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::stand_in;
using kestrovane::testing::StandInBehaviour;
using kestrovane::testing::StandInRun;
using kestrovane::testing::TempDir;
namespace fs = std::filesystem;

// The detached program is never waited for; the test waits for its file.
std::string wait_for_file(const fs::path& path) {
    return kestrovane::testing::wait_for_file(path) ? kestrovane::testing::read_file(path) : "(never written)";
}

TEST(DetachedStart, RunsInItsOwnSessionWithOurEnvironmentAndIsNotOurChild) {
    if (on_windows()) GTEST_SKIP() << "sessions and the adoption of orphans are POSIX; Windows has neither";
    TempDir dir;
    ScopedEnv probe("KESTROVANE_PROBE", "inherited");
    // The script only reports; its arguments arrive one by one, uninterpreted.
    const std::string script =
        "read -r pid comm state ppid pgrp session rest < /proc/$$/stat; "
        "{ echo \"$pid $ppid $session\"; pwd; echo \"$KESTROVANE_PROBE\"; printf '%s\\n' \"$@\"; } > report.tmp; "
        "mv report.tmp report";
    auto started = platform::start_detached("/bin/sh", {"-c", script, "sh", "a b", "$(echo no)", ";", ""}, dir.path());
    ASSERT_TRUE(started) << started.error();
    std::istringstream report(wait_for_file(dir / "report"));
    long pid = 0, ppid = 0, session = 0;
    report >> pid >> ppid >> session;
    EXPECT_NE(session, kestrovane::testing::own_session_id()) << "a session of its own";
    EXPECT_NE(pid, kestrovane::testing::own_process_id());
    EXPECT_NE(ppid, kestrovane::testing::own_process_id()) << "adopted, not our child";
    std::string line;
    std::getline(report, line);
    std::vector<std::string> lines;
    while (std::getline(report, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{fs::canonical(dir.path()).string(), "inherited", "a b", "$(echo no)",
                                               ";", ""}));
    // The middle process was reaped: nothing is left for us to wait for.
    EXPECT_FALSE(kestrovane::testing::has_child_to_wait_for());
}

// A real program on either system: it gets our environment (the record's
// name arrives through it), the working directory, and every argument as one
// item, and is let go while it still runs.
TEST(DetachedStart, GivesTheProgramOurEnvironmentItsFolderAndEachArgumentUnchanged) {
    TempDir dir;
    const fs::path record = dir / "record";
    StandInBehaviour behaviour(record);
    const std::vector<std::string> args = {"a b", "$(echo no)", ";", "", "say \"hi\"", "C:\\dir\\", "%PATH%", "-x"};
    auto started = platform::start_detached(stand_in("stand-in-program"), args, dir.path());
    ASSERT_TRUE(started) << started.error();
    auto runs = kestrovane::testing::wait_for_stand_in_runs(record);
    EXPECT_EQ(runs, (std::vector<StandInRun>{{platform::path_text(fs::canonical(dir.path())), args}}));
}

TEST(DetachedStart, ReportsWhyAProgramCouldNotStart) {
    TempDir dir;
    struct Case {
        fs::path program;
        fs::path working_dir;
        std::string error;
    };
    for (const Case& c : {
             Case{dir / "no-java", dir.path(), system_error_text("No such file or directory (os error 2)", 2)},
             // Windows: ERROR_DIRECTORY.
             Case{stand_in("stand-in-program"), dir / "no-such-folder",
                  system_error_text("No such file or directory (os error 2)", 267)},
             Case{dir.path(), dir.path(), system_error_text("Permission denied (os error 13)", 5)},
         }) {
        auto started = platform::start_detached(c.program, {}, c.working_dir);
        ASSERT_FALSE(started) << c.program;
        EXPECT_EQ(started.error(), c.error) << c.program;
    }
}

TEST(RunToCompletion, CollectsBothStreamsAndTheExitCodeWithInputClosed) {
    // The stand-in reads its input to the end first, and both outputs are
    // larger than a pipe holds: only closed input and both streams drained
    // at once let it finish.
    auto ran = platform::run_to_completion(platform::path_text(stand_in("stand-in-output")), {"200000", "100000", "3"});
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 3);
    EXPECT_EQ(ran->out, std::string(200000, 'o'));
    EXPECT_EQ(ran->err, std::string(100000, 'e'));

    auto missing = platform::run_to_completion("kestrovane-no-such-program", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), system_error_text("No such file or directory (os error 2)", 2));
}

}  // namespace
