// Built only on Windows.
#ifdef _WIN32
#include "platform/executable.hpp"

#include <windows.h>

#include <string>

#include "platform/windows/text.hpp"

namespace kestrovane::platform {

Result<std::filesystem::path> executable_dir() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return fail(windows::last_error_text());
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        // Cut short: the whole name did not fit.
        path.resize(path.size() * 2);
    }
}

}  // namespace kestrovane::platform
#endif
