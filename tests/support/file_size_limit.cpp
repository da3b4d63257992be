/*
 * Lowers this process's soft file-size limit to `bytes`, keeping the hard limit, and ignores
 * SIGXFSZ; the destructor puts back both saved limits and the earlier handler.
 */
#include "support/file_size_limit.hpp"

#include <sys/resource.h>

#include <csignal>

namespace kestrovane::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    old_soft_ = old.rlim_cur;
    old_hard_ = old.rlim_max;
    // Ignored, the signal becomes the write's own error.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited{bytes, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit old{old_soft_, old_hard_};
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler_);
}

}  // namespace kestrovane::testing
