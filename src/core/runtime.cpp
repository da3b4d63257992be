#include "core/runtime.hpp"

#include <algorithm>
#include <thread>

#include "platform/file_writer.hpp"

namespace kestrovane {

namespace {
unsigned cores() { return std::max(2u, std::thread::hardware_concurrency()); }
}  // namespace

// Every program that runs commands builds a runtime before any file work: a
// write past the file-size limit then fails as that command's error, and the
// command cleans up, instead of the process dying half-way.
Runtime::Runtime(unsigned workers, unsigned blocking_threads) : workers_(workers), blocking_(blocking_threads) {
    platform::keep_running_past_file_size_limit();
}

// File work is mostly waiting on the disk, so the blocking pool is larger than
// the worker pool.
Runtime::Runtime() : Runtime(cores(), cores() * 2) {}

Runtime::~Runtime() { stop(); }

void Runtime::stop() {
    workers_.stop();
    blocking_.stop();
    workers_.join();
    blocking_.join();
}

}  // namespace kestrovane
