/*
 * Reads the /proc/self/exe link and returns its parent, the running program's folder; a failed
 * read carries the system's text.
 */
#include "platform/executable.hpp"

#include <system_error>

#include "platform/files.hpp"

namespace kestrovane::platform {

Result<std::filesystem::path> executable_dir() {
    std::error_code code;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code) return fail(os_error_text(code));
    return exe.parent_path();
}

}  // namespace kestrovane::platform
