// The Windows side of support/reported_size.hpp.
#include "support/reported_size.hpp"

#include <windows.h>

#include <stdexcept>

namespace kestrovane::testing {

// Opens the path with no access rights and joins the high and low halves of the size the file
// system records. Any failure to open or to read throws.
std::uint64_t reported_size(const std::filesystem::path& path) {
    // No access rights: metadata only; backup semantics admits folders.
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
    BY_HANDLE_FILE_INFORMATION info;
    BOOL read = GetFileInformationByHandle(file, &info);
    // Closed before the check, so a failed read does not leave the handle open.
    CloseHandle(file);
    if (!read) throw std::runtime_error("cannot read the size of " + path.string());
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

}  // namespace kestrovane::testing
