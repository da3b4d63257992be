// A private X display (Xvfb) for tests that open real windows.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/generous_wait.hpp"

namespace kestrovane::testing {

// Starts Xvfb in a child process and reads the display number it prints on a pipe; name() gives it
// as ":N". The destructor terminates and reaps the child, and copying is deleted so one process is
// never stopped twice.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // The display goes with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The child's output goes to /dev/null; if exec fails it exits with 127.
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's write end closed, the read end reaches end-of-file if Xvfb exits, so a
        // failed start ends the loop instead of waiting out the deadline.
        close(fds[1]);
        // Xvfb writes the display number once it accepts clients.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + generous_wait;
        char c;
        // Polls in 200 ms slices and reads one character at a time up to a newline; "99\n" gives
        // ":99".
        while (std::chrono::steady_clock::now() < deadline) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fds[0], &set);
            timeval wait{0, 200000};
            if (select(fds[0] + 1, &set, nullptr, nullptr, &wait) <= 0) continue;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        // An empty number means Xvfb reported nothing in time or exited, so the child is stopped
        // before throwing.
        if (number.empty()) {
            stop();
            throw std::runtime_error("Xvfb did not report a display");
        }
        name_ = ":" + number;
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    // Sends SIGTERM and waits for the child; resetting pid_ makes a second call do nothing.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace kestrovane::testing
