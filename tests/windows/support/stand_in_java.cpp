/*
 * Puts a copy of the named program, taken from this test program's own folder, in place as
 * java.exe under "{SystemDrive}\Program Files\Java\{home}\bin" for the object's lifetime. The
 * destructor then removes that whole home folder.
 */
#include "windows/support/stand_in_java.hpp"

#include <stdexcept>
#include <string>

#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane::testing {

StandInJava::StandInJava(const char* program, std::string_view home) {
    auto exe_dir = platform::executable_dir();
    auto system_drive = platform::env_text("SystemDrive");
    if (!exe_dir || !system_drive) throw std::runtime_error("no folder of this program or no system drive");
    java_home_ = platform::path_from_utf8(*system_drive + "\\Program Files\\Java\\") / platform::path_from_utf8(home);
    const std::filesystem::path bin = java_home_ / "bin";
    auto placed = platform::create_dir_all(bin);
    // The copy runs only if the folder was made. The error text of either failure goes into the
    // exception.
    if (placed) placed = platform::copy_file_atomically(*exe_dir / program, bin / "java.exe");
    if (!placed) throw std::runtime_error("cannot put " + std::string(program) + " in place: " + placed.error());
}

StandInJava::~StandInJava() {
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(java_home_, ignored);
}

}  // namespace kestrovane::testing
