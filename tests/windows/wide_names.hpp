// A folder's entry names as the system holds them, read with the
// wide-character calls and never converted.
#pragma once

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace kestrovane::testing {

inline std::set<std::wstring> wide_names(const std::filesystem::path& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder.native() + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring_view name(found.cFileName);
        if (name != L"." && name != L"..") names.emplace(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace kestrovane::testing
