// Built only on Windows.
#ifdef _WIN32
#include "platform/directory.hpp"

#include <windows.h>

#include "platform/utf8.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::platform {

Result<void> for_each_entry(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& visit) {
    std::wstring pattern = (folder / L"*").native();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return fail(windows::last_error_text());
    Result<void> outcome;
    for (;;) {
        std::wstring_view name(found.cFileName);
        // Names are handed on as UTF-8; an unpaired surrogate becomes U+FFFD.
        if (name != L"." && name != L".." && !visit(to_valid_utf8(name))) break;
        if (!FindNextFileW(search, &found)) {
            if (GetLastError() != ERROR_NO_MORE_FILES) outcome = fail(windows::last_error_text());
            break;
        }
    }
    FindClose(search);
    return outcome;
}

}  // namespace kestrovane::platform
#endif
