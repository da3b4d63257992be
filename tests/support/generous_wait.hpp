// How long a test waits for something that should happen: long enough for a
// loaded two-core machine, and never spent when it happens.
#pragma once

#include <chrono>

namespace kestrovane::testing {

inline constexpr std::chrono::seconds generous_wait{120};

}  // namespace kestrovane::testing
