// File operations that report failure as the operating system's own sentence,
// rendered "{sentence} (os error {code})".
//
// A path holding a NUL character never reaches the system cut short at it:
// `exists` answers false for it, and every other operation here fails with
// `nul_in_path` before touching anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/result.hpp"

namespace kestrovane::platform {

namespace fs = std::filesystem;

inline constexpr std::string_view nul_in_path = "The path holds a NUL character";
inline constexpr std::string_view not_a_regular_file = "Not a regular file";

// Whether the system would cut the path short: it holds a NUL character.
inline bool holds_nul(const fs::path& path) {
    return path.native().find(fs::path::value_type{}) != fs::path::string_type::npos;
}

std::string os_error_text(const std::error_code& code);
std::string os_error_text(int errno_value);

// Reads the path's metadata, following links: any failure counts as absent.
bool exists(const fs::path& path);

struct FileStatus {
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;  // whole seconds since 1970, rounded down
    std::int64_t modified_nanos = 0;    // below the second, always >= 0
    bool is_directory = false;
    // A file of data: no folder, pipe, socket or device (Windows keeps only
    // files and folders in a folder).
    bool is_regular_file = false;
};
// Metadata following links.
Result<FileStatus> file_status(const fs::path& path);
// The same for a path in the platform's narrow form (directory.hpp), for hot
// loops where building a path object per file would dominate.
Result<FileStatus> file_status(const char* native_path);

Result<void> create_dir_all(const fs::path& path);
Result<void> remove_file(const fs::path& path);
Result<void> rename(const fs::path& from, const fs::path& to);
Result<std::vector<std::uint8_t>> read_file(const fs::path& path);
Result<std::string> read_text_file(const fs::path& path);
// Reads a file whole only when it is a regular file (links followed) of at
// most `limit` bytes: this program's own small files, and the files of other
// programs that the launch reads. Anything else fails at once, without
// waiting on a FIFO or reading a device without end, with
// `not_a_regular_file` or `larger_than(limit)`.
Result<std::string> read_own_file(const fs::path& path, std::size_t limit);
inline std::string larger_than(std::size_t limit) {
    return "The file is larger than " + std::to_string(limit) + " bytes";
}
// Writes the whole file in place.
Result<void> write_file(const fs::path& path, std::string_view bytes);
// Writes a temporary file beside `path`, flushes it and renames it over
// `path`, so a crash or a full disk never leaves a half-written file behind.
Result<void> write_file_atomically(const fs::path& path, std::string_view bytes, unsigned mode = 0644);
// Copies `from` (contents and permissions) to a temporary file beside `to`,
// flushes it and renames it into place, so a failed copy never leaves a
// partial file under the target's name; on failure `to` is left as it was and
// the temporary file is removed. A failed write reports its own cause (for
// a full disk "No space left on device"), not a generic I/O error. Only a
// regular file (links followed) is copied: anything else, which would wait
// for a writer or never end, fails at once with `not_a_regular_file`.
Result<void> copy_file_atomically(const fs::path& from, const fs::path& to);

}  // namespace kestrovane::platform
