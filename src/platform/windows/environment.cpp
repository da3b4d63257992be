// The environment as the system keeps it, in UTF-16: the narrow copy of the C
// runtime holds only what the ANSI code page can spell. Built only on Windows.
#ifdef _WIN32
#include <windows.h>

#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::platform {

std::optional<std::string> env_text(const char* name) {
    std::wstring wide_name = windows::widen(name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            value.clear();
            break;
        }
        if (length < value.size()) {
            value.resize(length);
            break;
        }
        value.resize(length);  // the size needed, terminator included
    }
    if (!is_valid_utf16(value)) return std::nullopt;
    return to_valid_utf8(value);
}

}  // namespace kestrovane::platform
#endif
