// The Windows side of support/process_session.hpp: no sessions, and no
// children to reap.
#include "support/process_session.hpp"

#include <stdexcept>

namespace kestrovane::testing {

namespace {

[[noreturn]] void posix_only() { throw std::logic_error("sessions and reaped children are POSIX only"); }

}  // namespace

long own_process_id() { posix_only(); }

long own_session_id() { posix_only(); }

bool has_child_to_wait_for() { posix_only(); }

}  // namespace kestrovane::testing
