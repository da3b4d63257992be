/*
 * Lists a folder's entry names with opendir and readdir, skips "." and "..", and hands each name
 * to a visitor that stops the walk by returning false. for_each_entry reports the first read
 * error. for_each_readable_entry only says whether the folder could be opened, and reading errors
 * end the walk quietly. The remaining helpers treat paths as plain byte strings.
 */
#include "platform/directory.hpp"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include "platform/files.hpp"

namespace kestrovane::platform {

Result<void> for_each_entry(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& visit) {
    if (holds_nul(folder)) return fail(std::string(nul_in_path));
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return fail(os_error_text(errno));
    Result<void> outcome;
    for (;;) {
        // readdir returns null both at the end and on an error, and only a cleared errno tells the
        // two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) outcome = fail(os_error_text(errno));
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (!visit(name)) break;
    }
    ::closedir(dir);
    return outcome;
}

bool for_each_readable_entry(const std::filesystem::path& folder,
                             const std::function<bool(const std::string&)>& visit) {
    if (holds_nul(folder)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool failed_last = false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            // Two failures in a row: the stream cannot get past the bad entry.
            if (errno == 0 || failed_last) break;
            // After one failure the walk tries readdir once more before giving up.
            failed_last = true;
            continue;
        }
        failed_last = false;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (!visit(name)) break;
    }
    ::closedir(dir);
    return true;
}

std::optional<std::string> other_name_reached(const std::filesystem::path&, std::string_view) { return std::nullopt; }

std::string entry_prefix(const std::filesystem::path& folder) {
    std::string prefix = folder.native();
    // Example: "/tmp" becomes "/tmp/", "/tmp/" stays as it is, and an empty folder gives an empty
    // prefix.
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    return prefix;
}

std::filesystem::path path_from_narrow(std::string_view text) { return std::filesystem::path(std::string(text)); }

}  // namespace kestrovane::platform
