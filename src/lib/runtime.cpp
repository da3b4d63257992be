#include "lib/runtime.hpp"

#include <algorithm>
#include <thread>

namespace kestrovane {

namespace {
unsigned cores() { return std::max(2u, std::thread::hardware_concurrency()); }
}  // namespace

Runtime::Runtime(unsigned workers, unsigned blocking_threads) : workers_(workers), blocking_(blocking_threads) {}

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
