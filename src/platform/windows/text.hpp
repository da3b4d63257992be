// UTF-8 and the wide text of the Windows API. Built only on Windows.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <string_view>
#include <system_error>

namespace kestrovane::platform::windows {

inline std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

inline std::string last_error_text() {
    DWORD code = GetLastError();
    return std::system_category().message(static_cast<int>(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace kestrovane::platform::windows
#endif
