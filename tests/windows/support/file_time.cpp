// The Windows side of support/file_time.hpp: FILETIME counts 100 ns from 1601.
#include "support/file_time.hpp"

#include <windows.h>

#include <stdexcept>

namespace kestrovane::testing {

namespace {

// FILETIME counts in units of 100 ns, which is ten million per second.
constexpr std::int64_t ticks_per_second = 10'000'000;
// Seconds between the FILETIME epoch and the POSIX epoch, subtracted or added to turn one count
// into the other.
constexpr std::int64_t seconds_from_1601_to_1970 = 11'644'473'600;

HANDLE open_for(const std::filesystem::path& path, DWORD access) {
    // The share modes let the file be opened while others hold it. Backup semantics lets a folder
    // be opened too.
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
    return file;
}

}  // namespace

std::int64_t modified_seconds(const std::filesystem::path& path) {
    HANDLE file = open_for(path, FILE_READ_ATTRIBUTES);
    FILETIME written{};
    BOOL read = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!read) throw std::runtime_error("cannot read the time of " + path.string());
    // Joins the two 32-bit halves into one tick count.
    std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) |
                                                   written.dwLowDateTime);
    // Whole seconds, rounded down as POSIX's st_mtim.tv_sec is.
    std::int64_t since_1601 = ticks / ticks_per_second;
    // For example, 116444736000000000 ticks are 11644473600 seconds since 1601, which gives 0.
    return since_1601 - seconds_from_1601_to_1970;
}

void set_modified_seconds(const std::filesystem::path& path, std::int64_t seconds) {
    // This is the inverse of modified_seconds: 0 gives 116444736000000000 ticks, with no part of a
    // second.
    auto ticks = static_cast<std::uint64_t>((seconds + seconds_from_1601_to_1970) * ticks_per_second);
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    HANDLE file = open_for(path, FILE_WRITE_ATTRIBUTES);
    // Sets the last access and the last write time to the same value and leaves the creation time
    // as it is.
    BOOL set = SetFileTime(file, nullptr, &time, &time);
    CloseHandle(file);
    if (!set) throw std::runtime_error("cannot set the time of " + path.string());
}

}  // namespace kestrovane::testing
