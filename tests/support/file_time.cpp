/*
 * Reads a path's modification time in whole seconds via stat and sets it with utimensat, which
 * gives access and modification times the same seconds and zero nanoseconds.
 */
#include "support/file_time.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

namespace kestrovane::testing {

std::int64_t modified_seconds(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path.string());
    return st.st_mtim.tv_sec;
}

void set_modified_seconds(const std::filesystem::path& path, std::int64_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + path.string());
}

}  // namespace kestrovane::testing
