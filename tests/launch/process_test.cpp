#include "platform/process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
namespace fs = std::filesystem;

// The detached program is never waited for; the test waits for its file.
std::string wait_for_file(const fs::path& path) {
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path) ? kestrovane::testing::read_file(path) : "(never written)";
}

TEST(DetachedStart, RunsInItsOwnSessionWithOurEnvironmentAndIsNotOurChild) {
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
    EXPECT_NE(session, static_cast<long>(::getsid(0))) << "a session of its own";
    EXPECT_NE(pid, static_cast<long>(::getpid()));
    EXPECT_NE(ppid, static_cast<long>(::getpid())) << "adopted, not our child";
    std::string line;
    std::getline(report, line);
    std::vector<std::string> lines;
    while (std::getline(report, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{fs::canonical(dir.path()).string(), "inherited", "a b", "$(echo no)",
                                               ";", ""}));
    // The middle process was reaped: nothing is left for us to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(DetachedStart, ReportsWhyAProgramCouldNotStart) {
    TempDir dir;
    struct Case {
        fs::path program;
        fs::path working_dir;
        const char* error;
    };
    for (const Case& c : {
             Case{dir / "no-java", dir.path(), "No such file or directory (os error 2)"},
             Case{"/bin/true", dir / "no-such-folder", "No such file or directory (os error 2)"},
             Case{dir.path(), dir.path(), "Permission denied (os error 13)"},
         }) {
        auto started = platform::start_detached(c.program, {}, c.working_dir);
        ASSERT_FALSE(started) << c.program;
        EXPECT_EQ(started.error(), c.error) << c.program;
    }
}

TEST(RunToCompletion, CollectsBothStreamsAndTheExitCodeWithInputClosed) {
    auto ran = platform::run_to_completion(
        "sh", {"-c", "cat; head -c 200000 /dev/zero | tr '\\0' o; head -c 100000 /dev/zero | tr '\\0' e >&2; exit 3"});
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 3);
    EXPECT_EQ(ran->out, std::string(200000, 'o'));
    EXPECT_EQ(ran->err, std::string(100000, 'e'));

    auto missing = platform::run_to_completion("kestrovane-no-such-program", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

}  // namespace
