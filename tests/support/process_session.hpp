// What POSIX tells about this process and its children, for the tests of a
// detached start: its id, its session, and whether a child is left to wait
// for. Windows has no sessions or children to reap: windows/support/
// process_session.cpp throws, so tests using these skip on Windows first.
#pragma once

namespace kestrovane::testing {

long own_process_id();
long own_session_id();
// Whether a child of this process has ended without being waited for, or is
// still running.
bool has_child_to_wait_for();

}  // namespace kestrovane::testing
