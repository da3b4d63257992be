// Built only on Windows: the wide-character calls, as in files.cpp.
#ifdef _WIN32
#include "platform/file_writer.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/files.hpp"
#include "platform/temporary_name.hpp"
#include "platform/windows/extended_path.hpp"
#include "platform/windows/replace_file.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

Failure last_failure() { return fail(windows::last_error_text()); }

}  // namespace

// The mode is ignored here.
Result<FileWriter> FileWriter::create(const fs::path& target, unsigned) {
    if (holds_nul(target)) return fail(std::string(nul_in_path));
    // Windows has no permission bits to set; the folder's access rules apply.
    // Both paths are kept in the form the system calls take them in.
    fs::path temporary = windows::extended_path(temporary_beside(target));
    // CREATE_NEW refuses a name that already exists, so no existing file is overwritten, and a
    // share mode of 0 keeps other openers out while writing.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_failure();
    return FileWriter(windows::extended_path(target), std::move(temporary), reinterpret_cast<std::intptr_t>(file));
}

void FileWriter::discard() {
    // A handle of -1 means the file is already committed or discarded, so a second call does
    // nothing.
    if (handle_ == -1) return;
    CloseHandle(as_handle(handle_));
    DeleteFileW(temporary_.c_str());
    handle_ = -1;
}

Result<void> FileWriter::write(std::string_view bytes) {
    if (handle_ == -1) return fail(windows::error_text(ERROR_INVALID_HANDLE));
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so each call writes at most 2^30 bytes; three gibibytes
        // need at least three calls.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(as_handle(handle_), bytes.data(), chunk, &written, nullptr)) return last_failure();
        // A short write only advances by what was written, and the loop continues with the rest.
        bytes.remove_prefix(written);
    }
    return {};
}

Result<void> FileWriter::commit() {
    if (handle_ == -1) return fail(windows::error_text(ERROR_INVALID_HANDLE));
    // The handle is cleared first, so the writer is finished whether or not the commit succeeds.
    HANDLE file = as_handle(std::exchange(handle_, -1));
    Result<void> done;
    // The data is flushed to disk before the rename, so the target is never replaced by contents
    // still in the cache.
    if (!FlushFileBuffers(file)) done = last_failure();
    // A close failure is reported only if nothing failed before it; the first failure is the one
    // returned.
    if (!CloseHandle(file) && done) done = last_failure();
    if (done) done = windows::replace_file(temporary_.native(), target_.native());
    // On any failure the temporary file is removed and the target is left as it was.
    if (!done) DeleteFileW(temporary_.c_str());
    return done;
}

void keep_running_past_file_size_limit() {}

}  // namespace kestrovane::platform
#endif
