// Built only on Windows.
#ifdef _WIN32
#include "platform/arguments.hpp"

#include <windows.h>
#include <shellapi.h>

#include "platform/utf8.hpp"

namespace kestrovane::platform {

// Ignores argv unless the system's own split of the wide command line fails, and turns each
// argument into UTF-8 with unpaired surrogates as U+FFFD.
std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(to_valid_utf8(std::wstring_view(wide[i])));
    // The strings have all been copied by this point, so the array can be freed.
    LocalFree(wide);
    return args;
}

}  // namespace kestrovane::platform
#endif
