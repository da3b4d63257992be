/*
 * Starts other programs. run_to_completion spawns one with posix_spawnp, reads standard input from
 * /dev/null, drains its two output pipes together and then reaps it. start_detached forks twice so
 * the program runs in a new session with no waiting parent, and learns of a failed start through a
 * close-on-exec pipe. Fd and Pipe close their descriptors when they go out of scope, so early
 * returns release them.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.hpp"

extern char** environ;

namespace kestrovane::platform {

namespace {

// argv for exec: the program, then the arguments, then a null pointer. The
// strings stay owned by the caller.
std::vector<char*> exec_vector(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

bool text_holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool command_line_holds_nul(std::string_view program, const std::vector<std::string>& args) {
    if (text_holds_nul(program)) return true;
    for (const std::string& arg : args) {
        if (text_holds_nul(arg)) return true;
    }
    return false;
}

// Owns one descriptor, or -1 when it holds none; reset closes the old descriptor before taking the
// new one.
class Fd {
public:
    Fd() = default;
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Result<void> open_pipe(Pipe& pipe) {
    int fds[2];
    // O_CLOEXEC keeps the pipe ends out of any program started later, so only the dup2 copies
    // reach the child.
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(os_error_text(errno));
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return {};
}

// Drains both pipes until the program has closed them.
void collect(int out_fd, int err_fd, std::string& out, std::string& err) {
    // Both pipes are polled together: reading one to its end could block while the program waits
    // on the other's full buffer.
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buffer[16 * 1024];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            // A poll failure other than EINTR stops collecting and keeps what was read so far.
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

int wait_for(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// Only async-signal-safe calls from here on: the child of a threaded program.
[[noreturn]] void report_and_exit(int report_fd, int error) {
    ssize_t ignored = ::write(report_fd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

Result<ProcessOutput> run_to_completion(const std::string& program, const std::vector<std::string>& args) {
    if (command_line_holds_nul(program, args)) return fail(std::string(nul_in_command_line));
    Pipe out, err;
    if (auto opened = open_pipe(out); !opened) return opened.failure();
    if (auto opened = open_pipe(err); !opened) return opened.failure();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);

    // The signal this program ignores for itself goes back to its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The sigdefault set takes effect only with POSIX_SPAWN_SETSIGDEF set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    auto argv = exec_vector(program, args);
    pid_t pid = -1;
    int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (spawned != 0) return fail(os_error_text(spawned));

    // The parent's write ends must be closed before collecting, or the pipes would never reach end
    // of stream.
    out.write.reset();
    err.write.reset();
    ProcessOutput output;
    collect(out.read.get(), err.read.get(), output.out, output.err);
    int status = wait_for(pid);
    // exit_code stays empty when the program was killed by a signal or could not be waited for.
    if (status >= 0 && WIFEXITED(status)) output.exit_code = WEXITSTATUS(status);
    return output;
}

Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const std::filesystem::path& working_dir) {
    if (command_line_holds_nul(program.native(), args) || holds_nul(working_dir)) {
        return fail(std::string(nul_in_command_line));
    }
    // Everything the children need is prepared before forking.
    auto argv = exec_vector(program.native(), args);
    const char* directory = working_dir.c_str();
    Pipe report;
    if (auto opened = open_pipe(report); !opened) return opened.failure();

    // Fork twice: the middle process starts a new session, forks the game and
    // exits at once, so the game is adopted by init and never becomes a
    // zombie of ours. The game reports a failed start through the pipe, which
    // closes by itself when exec succeeds.
    pid_t middle = ::fork();
    if (middle < 0) return fail(os_error_text(errno));
    if (middle == 0) {
        report.read.reset();
        ::setsid();
        pid_t game = ::fork();
        // A failed second fork sends its errno through the pipe and exits with 127.
        if (game < 0) report_and_exit(report.write.get(), errno);
        if (game > 0) ::_exit(0);
        // The game starts with an empty signal mask and default SIGPIPE and SIGXFSZ handling, not
        // the settings this program made for itself.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        if (::chdir(directory) != 0) report_and_exit(report.write.get(), errno);
        ::execvp(argv[0], argv.data());
        // Reached only when execvp failed.
        report_and_exit(report.write.get(), errno);
    }

    // Closing the parent's write end lets the read below see end of stream once the middle process
    // has exited and the game has exec'd.
    report.write.reset();
    int middle_status = wait_for(middle);
    int error = 0;
    ssize_t n;
    do {
        n = ::read(report.read.get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    // A full errno read means the start failed; a read of zero bytes means exec succeeded.
    if (n == static_cast<ssize_t>(sizeof error)) return fail(os_error_text(error));
    // A middle process that did not exit with 0 is reported as ECHILD.
    if (middle_status < 0 || !WIFEXITED(middle_status) || WEXITSTATUS(middle_status) != 0) {
        return fail(os_error_text(ECHILD));
    }
    return {};
}

}  // namespace kestrovane::platform
