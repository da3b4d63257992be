// How the stand-in programs leave their records: written under a temporary
// name and renamed, so a reader never sees half of one.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline bool write_whole(const wchar_t* name, const std::string& bytes) {
    std::wstring part = std::wstring(name) + L".part";
    FILE* file = _wfopen(part.c_str(), L"wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return false;
    return MoveFileExW(part.c_str(), name, MOVEFILE_REPLACE_EXISTING) != 0;
}
