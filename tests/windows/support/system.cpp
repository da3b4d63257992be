/*
 * Reports the platform as Windows: on_windows always answers true.
 */
#include "support/system.hpp"

namespace kestrovane::testing {

bool on_windows() { return true; }

}  // namespace kestrovane::testing
