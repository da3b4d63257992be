// A stand-in for java.exe: writes the arguments it received, as the C runtime
// split its command line, to stand-in-java.args in its working directory,
// each in UTF-8 and ended by a NUL byte.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size), '\0');  // the NUL included
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
        out += arg;
    }
    // Written under a temporary name and renamed, so a reader never sees half.
    FILE* file = _wfopen(L"stand-in-java.args.part", L"wb");
    if (file == nullptr) return 1;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return MoveFileExW(L"stand-in-java.args.part", L"stand-in-java.args", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
