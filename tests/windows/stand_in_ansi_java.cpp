// A stand-in for java.exe, and for unzip.exe, that reads its arguments as
// those programs do: through `main`, in the ANSI code page, each then opened
// as that code page spells it. java.exe finds its own files from its own
// path, asked of GetModuleFileNameA, which Windows answers with the path the
// program was started by; Wine answers with the long name whatever name
// started it, so the stand-in checks the path it was started by, `argv[0]`.
// As java.exe, in its working directory it writes stand-in-ansi-java.record:
//   acp {the ANSI code page}
//   self {found|missing} {the path it was started by, in UTF-8}
// then one line for each path its command line carries,
//   {agent|library|class|game|assets} {found|missing} {the path in UTF-8}
// and, once the record is in place, sets the event that the variable
// KESTROVANE_STAND_IN_EVENT names, if any.
// As unzip.exe ("-o -qq {jar} -d {folder}") it writes the file the variable
// KESTROVANE_STAND_IN_UNZIP_RECORD names:
//   zip {found|missing} {the jar}
//   into {found|missing} {the folder}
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

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return CompareStringOrdinal(from_ansi(text.substr(text.size() - end.size())).c_str(), -1,
                                from_ansi(end).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring env(const wchar_t* name) {
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length == 0 || length >= 1024 ? std::wstring() : std::wstring(value, length);
}

void check_list(std::string& record, const char* kind, std::string_view list) {
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(';', start), list.size());
        check(record, kind, list.substr(start, end - start));
        start = end + 1;
    }
}

void signal_done() {
    const std::wstring name = env(L"KESTROVANE_STAND_IN_EVENT");
    if (name.empty()) return;
    HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (done == nullptr) return;
    SetEvent(done);
    CloseHandle(done);
}

}  // namespace

int as_unzip(int argc, char** argv) {
    std::string record;
    if (argc == 6) {
        check(record, "zip", argv[3]);
        check(record, "into", argv[5]);
    }
    const std::wstring name = env(L"KESTROVANE_STAND_IN_UNZIP_RECORD");
    return !name.empty() && write_whole(name.c_str(), record) ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::string_view self = argc > 0 ? argv[0] : "";
    if (ends_with_ignoring_case(self, "unzip.exe")) return as_unzip(argc, argv);
    std::string record = "acp " + std::to_string(GetACP()) + "\n";
    check(record, "self", self);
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
