// Windows files have no permission bits: the tests that need them skip there,
// so reaching this is a mistake in the test.
#include "support/file_mode.hpp"

#include <stdexcept>

namespace kestrovane::testing {

unsigned file_mode(const std::filesystem::path&) { throw std::logic_error("Windows files have no permission bits"); }

void set_file_mode(const std::filesystem::path&, unsigned) {
    throw std::logic_error("Windows files have no permission bits");
}

}  // namespace kestrovane::testing
