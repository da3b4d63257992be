#include "commands/preset/whole_file_copy.hpp"

#include <atomic>
#include <random>
#include <string>

#include "platform/files.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// Unique per process and call, so overlapping copies of one name never share
// a temporary file.
std::string temporary_suffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned long long seed = std::random_device{}();
    return ".part-" + std::to_string(seed) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

Result<void> copy_file_whole(const fs::path& from, const fs::path& to) {
    fs::path temporary = to;
    temporary += temporary_suffix();
    auto copied = platform::copy_file(from, temporary);
    if (copied) copied = platform::rename(temporary, to);
    if (!copied) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return copied;
}

}  // namespace kestrovane
