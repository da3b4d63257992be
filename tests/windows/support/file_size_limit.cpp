// Windows cannot cap the size of a process's files: the tests that need it
// skip there, so reaching this is a mistake in the test.
#include "support/file_size_limit.hpp"

#include <stdexcept>

namespace kestrovane::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t) { throw std::logic_error("Windows has no file size limit"); }
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace kestrovane::testing
