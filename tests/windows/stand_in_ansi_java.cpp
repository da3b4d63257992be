// A stand-in for java.exe that reads its arguments as java.exe does: through
// `main`, in the ANSI code page, each then opened as that code page spells it.
// In its working directory it writes stand-in-ansi-java.record:
//   acp {the ANSI code page}
// then one line for each path its command line carries,
//   {agent|library|class|game|assets} {found|missing} {the path in UTF-8}
// and, once the record is in place, sets the event that the variable
// KESTROVANE_STAND_IN_EVENT names, if any.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "stand_in_record.hpp"

namespace {

std::wstring from_ansi(std::string_view text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string to_utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

void check(std::string& record, const char* kind, std::string_view path) {
    const std::wstring wide = from_ansi(path);
    const bool found = GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
    record += std::string(kind) + (found ? " found " : " missing ") + to_utf8(wide) + "\n";
}

void check_list(std::string& record, const char* kind, std::string_view list) {
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(';', start), list.size());
        check(record, kind, list.substr(start, end - start));
        start = end + 1;
    }
}

void signal_done() {
    wchar_t name[256];
    DWORD length = GetEnvironmentVariableW(L"KESTROVANE_STAND_IN_EVENT", name, 256);
    if (length == 0 || length >= 256) return;
    HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
    if (done == nullptr) return;
    SetEvent(done);
    CloseHandle(done);
}

}  // namespace

int main(int argc, char** argv) {
    std::string record = "acp " + std::to_string(GetACP()) + "\n";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view next = i + 1 < argc ? argv[i + 1] : "";
        if (arg.starts_with("-javaagent:")) check(record, "agent", arg.substr(11));
        if (arg.starts_with("-Djava.library.path=")) check_list(record, "library", arg.substr(20));
        if (arg == "-cp") check_list(record, "class", next);
        if (arg == "--gameDir") check(record, "game", next);
        if (arg == "--assetsDir") check(record, "assets", next);
    }
    bool written = write_whole(L"stand-in-ansi-java.record", record);
    signal_done();
    return written ? 0 : 1;
}
