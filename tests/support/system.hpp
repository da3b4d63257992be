// Which system the tests run on, for the few tests whose expectation is the
// system's own: an error sentence, a file mode, a POSIX-only facility.
#pragma once

namespace kestrovane::testing {

// True in the Windows build (windows/support/system.cpp).
bool on_windows();

}  // namespace kestrovane::testing
