// Caps the size of the files this process writes, for one scope: a write past
// the cap fails with "File too large", part-way, as a full disk would. Windows
// has no such cap: windows/support/file_size_limit.cpp throws.
#pragma once

#include <cstdint>

namespace kestrovane::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t old_soft_ = 0;
    std::uint64_t old_hard_ = 0;
    void (*old_handler_)(int) = nullptr;
};

}  // namespace kestrovane::testing
