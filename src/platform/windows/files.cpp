// Files through the wide-character Win32 calls, so every name the system can
// hold can be opened, and failures carry the system's own sentences. Built
// only on Windows.
#ifdef _WIN32
#include "platform/files.hpp"

#include <windows.h>

#include <cerrno>

#include "platform/file_writer.hpp"
#include "platform/temporary_name.hpp"
#include "platform/utf8.hpp"
#include "platform/windows/extended_path.hpp"
#include "platform/windows/replace_file.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

using windows::error_text;
using windows::extended_path;
using windows::last_error_text;

Failure last_failure() { return fail(last_error_text()); }

Failure nul_failure() { return fail(std::string(nul_in_path)); }

class File {
public:
    explicit File(HANDLE handle) : handle_(handle) {}
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() {
        if (!is_open()) return true;
        bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opening with no access rights reads metadata only; backup semantics admits
// folders, and without the reparse flag links are followed to their target.
HANDLE open_for_metadata(const fs::path& path) {
    return CreateFileW(extended_path(path).c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

HANDLE open_for_reading(const fs::path& path) {
    return CreateFileW(extended_path(path).c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The metadata of an open file that lies on disk; a pipe or a device would
// wait or never end, and a folder is no file.
Result<BY_HANDLE_FILE_INFORMATION> regular_file_info(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return fail(std::string(not_a_regular_file));
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return last_failure();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fail(std::string(not_a_regular_file));
    return info;
}

Result<FileStatus> status_of(const fs::path& path) {
    File file(open_for_metadata(path));
    if (!file.is_open()) return last_failure();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) return last_failure();
    // FILETIME counts 100 ns steps since 1601-01-01.
    constexpr std::int64_t steps_1601_to_1970 = 116444736000000000;
    constexpr std::int64_t steps_per_second = 10000000;
    auto written = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                             info.ftLastWriteTime.dwLowDateTime) -
                   steps_1601_to_1970;
    std::int64_t seconds = written / steps_per_second;
    std::int64_t rest = written % steps_per_second;
    if (rest < 0) {
        rest += steps_per_second;
        --seconds;
    }
    FileStatus status;
    status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.modified_seconds = seconds;
    status.modified_nanos = rest * 100;
    status.is_directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.is_regular_file = !status.is_directory;
    return status;
}

Result<void> write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return last_failure();
        bytes.remove_prefix(written);
    }
    return {};
}

// Reads what is left of `file`: at most `limit` + 1 bytes, so a caller can
// tell a file longer than `limit`, with room for `expected` + 1 first.
Result<std::string> read_to_end(HANDLE file, std::size_t expected, std::size_t limit) {
    std::string out(std::min(expected, limit) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= limit) {
        if (filled == out.size()) out.resize(std::min(out.size() * 2, limit + 1));
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - filled, 1u << 30));
        if (!ReadFile(file, out.data() + filled, chunk, &n, nullptr)) return last_failure();
        if (n == 0) break;
        filled += n;
    }
    out.resize(filled);
    return out;
}

Result<void> copy_contents(HANDLE from, HANDLE to) {
    std::string buffer(1 << 20, '\0');
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) return last_failure();
        if (n == 0) return {};
        if (auto written = write_all(to, std::string_view(buffer.data(), n)); !written) return written;
    }
}

// The C runtime's errno values for the few failures the back end names itself.
DWORD system_code(int errno_value) {
    switch (errno_value) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case EACCES: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENOSPC: return ERROR_DISK_FULL;
        default: return 0;
    }
}

}  // namespace

std::string os_error_text(int errno_value) {
    if (DWORD code = system_code(errno_value); code != 0) return error_text(code);
    return std::generic_category().message(errno_value) + " (os error " + std::to_string(errno_value) + ")";
}

std::string os_error_text(const std::error_code& code) {
    if (code.category() == std::system_category()) return error_text(static_cast<DWORD>(code.value()));
    return os_error_text(code.value());
}

bool exists(const fs::path& path) {
    if (holds_nul(path)) return false;
    File file(open_for_metadata(path));
    return file.is_open();
}

Result<FileStatus> file_status(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    return status_of(path);
}

Result<FileStatus> file_status(const char* native_path) {
    // The narrow form of a path on Windows is WTF-8 (directory.hpp).
    return status_of(from_wtf8(native_path));
}

Result<void> create_dir_all(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    if (path.empty()) return {};
    const std::wstring folder = extended_path(path);
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {};
        return fail(error_text(ERROR_ALREADY_EXISTS));
    }
    fs::path parent = path.parent_path();
    if (parent != path && !parent.empty() && parent != path.root_path()) {
        if (auto made = create_dir_all(parent); !made) return made;
    }
    // "a/b/" names "a/b" once more: its parent was just made.
    if (!path.has_filename()) return {};
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return last_failure();
    return {};
}

Result<void> remove_file(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    const std::wstring file = extended_path(path);
    DWORD error = windows::despite_read_only(file, [&] { return DeleteFileW(file.c_str()) != 0; });
    if (error != ERROR_SUCCESS) return fail(error_text(error));
    return {};
}

Result<void> rename(const fs::path& from, const fs::path& to) {
    if (holds_nul(from) || holds_nul(to)) return nul_failure();
    return windows::replace_file(extended_path(from), extended_path(to));
}

Result<std::string> read_text_file(const fs::path& path) {
    if (holds_nul(path)) return nul_failure();
    File file(open_for_reading(path));
    if (!file.is_open()) return last_failure();
    return read_to_end(file.get(), 64 * 1024, std::string().max_size() - 1);
}

Result<std::vector<std::uint8_t>> read_file(const fs::path& path) {
    auto text = read_text_file(path);
    if (!text) return text.failure();
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

Result<std::string> read_own_file(const fs::path& path, std::size_t limit) {
    if (holds_nul(path)) return nul_failure();
    File file(open_for_reading(path));
    if (!file.is_open()) return last_failure();
    auto regular = regular_file_info(file.get());
    if (!regular) return regular.failure();
    const BY_HANDLE_FILE_INFORMATION& info = *regular;
    auto too_large = [limit] { return fail(larger_than(limit)); };
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) return too_large();
    // One byte more than announced, to notice a file that grew since.
    auto out = read_to_end(file.get(), static_cast<std::size_t>(size), limit);
    if (!out) return out;
    if (out->size() > limit) return too_large();
    return out;
}

Result<void> write_file(const fs::path& path, std::string_view bytes) {
    if (holds_nul(path)) return nul_failure();
    File file(CreateFileW(extended_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.is_open()) return last_failure();
    auto written = write_all(file.get(), bytes);
    if (!file.close() && written) return last_failure();
    return written;
}

Result<void> write_file_atomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    auto out = FileWriter::create(path, mode);
    if (!out) return out.failure();
    if (auto written = out->write(bytes); !written) return written;
    return out->commit();
}

Result<void> copy_file_atomically(const fs::path& from, const fs::path& to) {
    if (holds_nul(from) || holds_nul(to)) return nul_failure();
    File source(open_for_reading(from));
    if (!source.is_open()) return last_failure();
    // Only a file on disk, refused before anything is written.
    if (auto regular = regular_file_info(source.get()); !regular) return regular.failure();
    FILETIME last_written;
    if (!GetFileTime(source.get(), nullptr, nullptr, &last_written)) return last_failure();

    // Read and written by hand rather than by the system's copy, which would
    // carry the source's attributes over (a read-only one refuses the flush
    // and every later change): the copy is an ordinary writable file, and a
    // failed write reports its own cause.
    std::wstring temporary = extended_path(temporary_beside(to));
    File copy(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy.is_open()) return last_failure();
    Result<void> copied = copy_contents(source.get(), copy.get());
    // The last-write time stays the source's, as the system's copy keeps it.
    if (copied && !SetFileTime(copy.get(), nullptr, nullptr, &last_written)) copied = last_failure();
    if (copied && !FlushFileBuffers(copy.get())) copied = last_failure();
    if (!copy.close() && copied) copied = last_failure();
    if (copied) copied = windows::replace_file(temporary, extended_path(to));
    if (!copied) DeleteFileW(temporary.c_str());
    return copied;
}

}  // namespace kestrovane::platform
#endif
