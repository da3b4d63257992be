// Caps the size of the files this process writes, for one scope: a write past
// the cap fails with "File too large", part-way, as a full disk would.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kestrovane::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored, the signal becomes the write's own error.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

}  // namespace kestrovane::testing
