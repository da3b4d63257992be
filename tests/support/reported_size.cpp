/*
 * Answers a path's st_size from stat, which follows links, and throws when stat fails.
 */
#include "support/reported_size.hpp"

#include <sys/stat.h>

#include <stdexcept>

namespace kestrovane::testing {

std::uint64_t reported_size(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path.string());
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace kestrovane::testing
