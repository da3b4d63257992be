/*
 * Writes a file through a temporary beside its target. create opens the temporary exclusively,
 * write appends to it, commit syncs, closes and renames it over the target, and discard drops it.
 * A handle of -1 marks a writer already committed or discarded, so later calls fail with EBADF or
 * do nothing.
 */
#include "platform/file_writer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.hpp"
#include "platform/temporary_name.hpp"

namespace kestrovane::platform {

Result<FileWriter> FileWriter::create(const fs::path& target, unsigned mode) {
    if (holds_nul(target)) return fail(std::string(nul_in_path));
    fs::path temporary = temporary_beside(target);
    // O_EXCL refuses a name that already exists, so a temporary is never shared with another
    // writer.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(os_error_text(errno));
    FileWriter writer(target, std::move(temporary), fd);
    // The creation mode is filtered by the umask; set it exactly.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(os_error_text(errno));
    return writer;
}

void FileWriter::discard() {
    if (handle_ < 0) return;
    ::close(static_cast<int>(handle_));
    ::unlink(temporary_.c_str());
    handle_ = -1;
}

Result<void> FileWriter::write(std::string_view bytes) {
    if (handle_ < 0) return fail(os_error_text(EBADF));
    while (!bytes.empty()) {
        ssize_t n = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<void> FileWriter::commit() {
    if (handle_ < 0) return fail(os_error_text(EBADF));
    // The handle is cleared first, so even a failed commit cannot be committed or discarded a
    // second time.
    const int fd = static_cast<int>(std::exchange(handle_, -1));
    Result<void> done;
    if (::fsync(fd) != 0) done = fail(os_error_text(errno));
    if (::close(fd) != 0 && done) done = fail(os_error_text(errno));
    if (done && ::rename(temporary_.c_str(), target_.c_str()) != 0) done = fail(os_error_text(errno));
    // Any failure removes the temporary and leaves the target as it was.
    if (!done) ::unlink(temporary_.c_str());
    return done;
}

// With SIGXFSZ ignored, a write past the file-size limit fails with EFBIG instead of ending the
// process.
void keep_running_past_file_size_limit() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrovane::platform
