/*
 * Answers false: this is the POSIX build.
 */
#include "support/system.hpp"

namespace kestrovane::testing {

bool on_windows() { return false; }

}  // namespace kestrovane::testing
