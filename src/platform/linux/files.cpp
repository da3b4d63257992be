/*
 * Reads, writes, copies, renames and inspects files with POSIX calls, and turns each errno into a
 * Failure that carries the system message and number. Calls that take a path first refuse one
 * holding a NUL byte. Reads go through read_to_end, which caps how much it takes. Atomic writes
 * and copies go through FileWriter, so a target is either replaced whole or left alone.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_writer.hpp"

namespace kestrovane::platform {

namespace {

Failure os_failure(int errno_value) { return fail(os_error_text(errno_value)); }

// The system would read such a path only up to the NUL: another file.
Failure nul_failure() { return fail(std::string(nul_in_path)); }

Result<void> from_code(const std::error_code& code) {
    if (code) return fail(os_error_text(code));
    return {};
}

Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Reads what is left of `fd` and closes it: at most `limit` + 1 bytes, so a
// caller can tell a file longer than `limit`, with room for `expected` + 1
// first.
Result<std::string> read_to_end(int fd, std::size_t expected, std::size_t limit) {
    // Example: expected 10 and limit 100 start with 11 bytes. Each full buffer doubles, capped at
    // 101, so reading stops once 101 bytes are in.
    std::string out(std::min(expected, limit) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= limit) {
        // The buffer grows only when it is full, so a file of exactly the expected size fits
        // without reallocating, and its end lands in the extra byte.
        if (filled == out.size()) out.resize(std::min(out.size() * 2, limit + 1));
        ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            ::close(fd);
            return os_failure(saved);
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Trimmed to what was read; a result longer than limit means the file was too long.
    out.resize(filled);
    return out;
}

// Opens a file to read from only when it is a regular file (links followed):
// without waiting on a FIFO, and never a device that reads without end.
Result<int> open_regular(const fs::path& path, struct stat& st) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return os_failure(errno);
    Result<int> opened = fd;
    // fstat on the open descriptor checks the very file that will be read, not whatever the name
    // points to later.
    if (::fstat(fd, &st) != 0) {
        opened = os_failure(errno);
    } else if (!S_ISREG(st.st_mode)) {
        opened = fail(std::string(not_a_regular_file));
    }
    // The descriptor stays open only on success, and then the caller closes it.
    if (!opened) ::close(fd);
    return opened;
}

// Streams the open file `in` into `out`. Read and written by hand, so a
// failed write reports its own cause (a full disk, a file-size limit) rather
// than a generic I/O error.
Result<void> copy_contents(int in, FileWriter& out) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return os_failure(errno);
        if (n == 0) return {};
        if (auto written = out.write(std::string_view(buffer, static_cast<std::size_t>(n))); !written) return written;
    }
}

}  // namespace

std::string os_error_text(int errno_value) {
    // Example: errno 2 gives "No such file or directory (os error 2)".
    return std::generic_category().message(errno_value) + " (os error " + std::to_string(errno_value) + ")";
}

std::string os_error_text(const std::error_code& code) {
    return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

bool exists(const fs::path& path) {
    struct stat st;
    // Links are followed, and any stat failure, a denied permission included, counts as not
    // existing.
    return !holds_nul(path) && ::stat(path.c_str(), &st) == 0;
}

Result<FileStatus> file_status(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    return file_status(path.c_str());
}

Result<FileStatus> file_status(const char* native_path) {
    struct stat st;
    if (::stat(native_path, &st) != 0) return os_failure(errno);
    FileStatus status;
    status.size = static_cast<std::uint64_t>(st.st_size);
    // st_mtim keeps the nanoseconds that st_mtime alone would drop.
    status.modified_seconds = st.st_mtim.tv_sec;
    status.modified_nanos = st.st_mtim.tv_nsec;
    status.is_directory = S_ISDIR(st.st_mode);
    status.is_regular_file = S_ISREG(st.st_mode);
    return status;
}

Result<void> create_dir_all(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    std::error_code code;
    fs::create_directories(path, code);
    return from_code(code);
}

Result<void> remove_file(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    if (::unlink(path.c_str()) != 0) return os_failure(errno);
    return {};
}

Result<void> rename(const fs::path& from, const fs::path& to) {
    if (holds_nul(from) || holds_nul(to)) return nul_failure();
    if (::rename(from.c_str(), to.c_str()) != 0) return os_failure(errno);
    return {};
}

Result<std::string> read_text_file(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return os_failure(errno);
    // The limit is one below max_size so that limit + 1 still fits in a string; reading starts
    // with a 64 KiB + 1 buffer.
    return read_to_end(fd, 64 * 1024, std::string().max_size() - 1);
}

Result<std::string> read_own_file(const fs::path& path, std::size_t limit) {
    if (holds_nul(path)) return nul_failure();
    struct stat st;
    auto fd = open_regular(path, st);
    if (!fd) return fd.failure();
    // A size reported above limit is refused before any byte is read.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(*fd);
        return fail(larger_than(limit));
    }
    // One byte more than announced, to notice a file that grew since.
    auto out = read_to_end(*fd, static_cast<std::size_t>(st.st_size), limit);
    if (!out) return out;
    // Catches a file that grew past limit after fstat.
    if (out->size() > limit) return fail(larger_than(limit));
    return out;
}

Result<std::vector<std::uint8_t>> read_file(const fs::path& path) {
    auto text = read_text_file(path);
    if (!text) return text.failure();
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

Result<void> write_file(const fs::path& path, std::string_view bytes) {
    if (holds_nul(path)) return nul_failure();
    // Truncates in place, so a failure midway leaves a partial file; the atomic variants do not.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return os_failure(errno);
    auto written = write_all(fd, bytes);
    // A close failure is reported only when the writes succeeded, so the first cause is the one
    // returned.
    if (::close(fd) != 0 && written) return os_failure(errno);
    return written;
}

Result<void> copy_file_atomically(const fs::path& from, const fs::path& to) {
    if (holds_nul(from) || holds_nul(to)) return nul_failure();
    struct stat st;
    auto in = open_regular(from, st);
    if (!in) return in.failure();
    // The copy keeps the source's permission bits, which FileWriter::create sets exactly.
    auto out = FileWriter::create(to, st.st_mode & 07777);
    // copy_contents runs only when the writer was created, and its failure skips the commit.
    Result<void> copied = out ? copy_contents(*in, *out) : out.failure();
    if (copied) copied = out->commit();
    ::close(*in);
    return copied;
}

Result<void> write_file_atomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    auto out = FileWriter::create(path, mode);
    if (!out) return out.failure();
    if (auto written = out->write(bytes); !written) return written;
    return out->commit();
}

}  // namespace kestrovane::platform
