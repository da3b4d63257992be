/*
 * Answers this process's id and session id through POSIX calls, and whether a child remains to
 * wait for.
 */
#include "support/process_session.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrovane::testing {

long own_process_id() { return static_cast<long>(::getpid()); }

long own_session_id() { return static_cast<long>(::getsid(0)); }

// With WNOHANG a running child is left alone, while an ended child is reaped by this very call.
// Only -1 with ECHILD means no child exists.
bool has_child_to_wait_for() { return !(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD); }

}  // namespace kestrovane::testing
