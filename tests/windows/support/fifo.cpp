// Windows has no FIFO in the file system: the tests that need one skip there,
// so reaching this is a mistake in the test.
#include "support/fifo.hpp"

#include <stdexcept>

namespace kestrovane::testing {

void make_fifo(const std::filesystem::path&) { throw std::logic_error("Windows has no FIFO in the file system"); }

}  // namespace kestrovane::testing
