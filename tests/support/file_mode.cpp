/*
 * Reads and sets a path's permission bits through stat and chmod, throwing std::runtime_error on
 * failure; the mask 0777 drops file type and setuid-style bits.
 */
#include "support/file_mode.hpp"

#include <sys/stat.h>

#include <stdexcept>

namespace kestrovane::testing {

unsigned file_mode(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path.string());
    return st.st_mode & 0777;
}

void set_file_mode(const std::filesystem::path& path, unsigned mode) {
    if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("cannot change the mode of " + path.string());
}

}  // namespace kestrovane::testing
