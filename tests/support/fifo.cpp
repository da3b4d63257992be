/*
 * Creates a FIFO with owner-only mode 0600, throwing std::runtime_error on failure.
 */
#include "support/fifo.hpp"

#include <sys/stat.h>

#include <stdexcept>

namespace kestrovane::testing {

void make_fifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO at " + path.string());
}

}  // namespace kestrovane::testing
