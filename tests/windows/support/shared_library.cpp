// The Windows side of support/shared_library.hpp: LoadLibraryW and
// GetProcAddress, failures in the system's own sentences.
#include "support/shared_library.hpp"

#include <windows.h>

#include "platform/folders.hpp"
#include "platform/windows/text.hpp"

namespace kestrovane::testing {

Result<std::string> call_text_function(const std::filesystem::path& library, const char* function) {
    // A full path with an extension is taken as it stands, whatever the
    // extension: nothing is searched for and no ".dll" is added.
    HMODULE module = LoadLibraryW(library.c_str());
    if (module == nullptr) return fail(platform::path_text(library) + ": " + platform::windows::last_error_text());
    FARPROC address = GetProcAddress(module, function);
    if (address == nullptr) {
        std::string error = std::string(function) + ": " + platform::windows::last_error_text();
        FreeLibrary(module);
        return fail(error);
    }
    // Through void (*)(), the one function type every other converts to
    // without a warning.
    auto exported = reinterpret_cast<const char* (*)()>(reinterpret_cast<void (*)()>(address));
    std::string text = exported();
    FreeLibrary(module);
    return text;
}

}  // namespace kestrovane::testing
