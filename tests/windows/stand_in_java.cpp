// A stand-in for java.exe. In its working directory it writes
//   stand-in-java.console  "window {0|1}", its own process id, and the ids of
//                          every process attached to its console ("none"
//                          when it has no console), one line each;
//   stand-in-java.args     the arguments it received, as the C runtime split
//                          its command line, each in UTF-8 and ended by a NUL
//                          byte, written last.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stand_in_record.hpp"

namespace {

std::string console_record() {
    std::string record = std::string("window ") + (GetConsoleWindow() != nullptr ? "1" : "0") + "\n";
    record += std::to_string(GetCurrentProcessId()) + "\n";
    std::vector<DWORD> ids(64);
    DWORD count = GetConsoleProcessList(ids.data(), static_cast<DWORD>(ids.size()));
    if (count == 0) return record + "none\n";
    ids.resize(count > ids.size() ? 0 : count);
    for (std::size_t i = 0; i < ids.size(); ++i) record += (i > 0 ? " " : "") + std::to_string(ids[i]);
    return record + "\n";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size), '\0');  // the NUL included
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
        out += arg;
    }
    if (!write_whole(L"stand-in-java.console", console_record())) return 1;
    return write_whole(L"stand-in-java.args", out) ? 0 : 1;
}
