// Waiting for what a program that was started and let go leaves behind: it
// cannot be waited for itself, so the test watches for its record.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/generous_wait.hpp"

namespace kestrovane::testing {

// Checks `ready` until it holds or `generous_wait` has passed; answers
// whether it held.
template <class Ready>
bool wait_until(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + generous_wait;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether something came to be at `path` in time. Records are written under
// another name and renamed into place, so what appears is whole.
inline bool wait_for_file(const std::filesystem::path& path) {
    return wait_until([&] {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    });
}

}  // namespace kestrovane::testing
