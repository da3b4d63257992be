// Built only on Windows.
#ifdef _WIN32
#include "platform/windows/extended_path.hpp"

#include <windows.h>

#include <string_view>

namespace kestrovane::platform::windows {

namespace {

bool starts_with(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The system's own normalisation; none when it refuses the path.
std::wstring full_path(const std::wstring& path) {
    std::wstring out(path.size() + MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
        if (length == 0) return {};
        if (length < out.size()) {
            out.resize(length);
            return out;
        }
        out.resize(length);  // the size needed, terminator included
    }
}

}  // namespace

std::wstring extended_path(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.empty() || starts_with(given, L"\\\\?\\") || starts_with(given, L"\\??\\")) return given;
    std::wstring full = full_path(given);
    if (full.empty()) return given;  // the system call reports what is wrong with it
    if (starts_with(full, L"\\\\.\\") || starts_with(full, L"\\\\?\\")) return full;
    if (starts_with(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace kestrovane::platform::windows
#endif
