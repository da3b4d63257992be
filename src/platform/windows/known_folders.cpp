// The Windows known-folder service. Built only on Windows.
#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>

#include "platform/folders.hpp"

namespace kestrovane::platform {

namespace {
// Answers the folder's path only when the shell reports S_OK; any other result leaves it empty.
std::optional<fs::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    std::optional<fs::path> out;
    if (SHGetKnownFolderPath(id, 0, nullptr, &raw) == S_OK) out = fs::path(raw);
    // Freed whatever the result, since the buffer must be released even when the call fails;
    // CoTaskMemFree ignores null.
    CoTaskMemFree(raw);
    return out;
}
}  // namespace

std::optional<fs::path> home_dir() { return known_folder(FOLDERID_Profile); }
std::optional<fs::path> config_dir() { return known_folder(FOLDERID_RoamingAppData); }

}  // namespace kestrovane::platform
#endif
