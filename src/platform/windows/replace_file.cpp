// Built only on Windows.
#ifdef _WIN32
#include "platform/windows/replace_file.hpp"

#include "platform/windows/text.hpp"

namespace kestrovane::platform::windows {

// Only an access-denied refusal on a read-only file that is not a directory earns a second try;
// every other error is answered as it stands.
DWORD despite_read_only(const std::wstring& path, const std::function<bool()>& operation) {
    if (operation()) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED) return error;
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return error;
    }
    // If the attribute cannot be cleared, the first refusal is what the caller sees.
    if (!SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return error;
    if (operation()) return ERROR_SUCCESS;
    error = GetLastError();
    // Puts the read-only attribute back so a failed retry leaves the file as found; the error
    // saved before this call is the one answered.
    SetFileAttributesW(path.c_str(), attributes);
    return error;
}

Result<void> replace_file(const std::wstring& from, const std::wstring& to) {
    DWORD error = despite_read_only(to, [&] {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    if (error != ERROR_SUCCESS) return fail(error_text(error));
    return {};
}

}  // namespace kestrovane::platform::windows
#endif
