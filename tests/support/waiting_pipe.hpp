// A pipe no one ever writes to, under a path a reader can open, for showing
// that a reader of small own files refuses it at once instead of waiting: a
// FIFO in the given folder here; on Windows a named pipe under \\.\pipe\,
// never a file on disk, served by this object (windows/support/waiting_pipe.cpp).
#pragma once

#include <cstdint>
#include <filesystem>

namespace kestrovane::testing {

class WaitingPipe {
public:
    // Throws when the system refuses.
    explicit WaitingPipe(const std::filesystem::path& folder);
    ~WaitingPipe();
    WaitingPipe(const WaitingPipe&) = delete;
    WaitingPipe& operator=(const WaitingPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::uintptr_t server_ = 0;  // the Windows pipe's handle
};

}  // namespace kestrovane::testing
