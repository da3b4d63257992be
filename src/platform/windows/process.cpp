// Processes on Windows: CreateProcessW with a command line quoted the way
// CommandLineToArgvW and the C runtime split it again, so every argument
// arrives as one item, unchanged. Built only on Windows.
#ifdef _WIN32
#include "platform/process.hpp"

#include <windows.h>

#include <array>
#include <thread>

#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

using windows::last_error_text;
using windows::widen;

// Arguments after the program: backslashes are literal except before a
// quote, where 2n backslashes give n and 2n+1 give n and a literal quote;
// a quoted argument's closing quote therefore doubles any trailing run.
void append_argument(std::wstring& line, std::wstring_view arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

bool command_line_holds_nul(std::wstring_view program, const std::vector<std::string>& args) {
    if (program.find(L'\0') != std::wstring_view::npos) return true;
    for (const std::string& arg : args) {
        if (arg.find('\0') != std::string::npos) return true;
    }
    return false;
}

// The program name follows simpler rules: it ends at the closing quote and
// backslashes in it are plain; a Windows file name holds no quote.
std::wstring command_line(std::wstring_view program, const std::vector<std::string>& args) {
    std::wstring line = L"\"";
    line += program;
    line += L'"';
    for (const std::string& arg : args) {
        line += L' ';
        append_argument(line, widen(arg));
    }
    return line;
}

struct Handle {
    HANDLE h = nullptr;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void reset() {
        if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

// Starts the command line with exactly these three handles as standard input,
// output and error; no other handle of ours is inherited, so a program
// started at the same moment on another thread never holds our pipes open.
Result<PROCESS_INFORMATION> create_process(std::wstring line, const wchar_t* working_dir, DWORD flags,
                                           std::array<HANDLE, 3> standard) {
    std::array<HANDLE, 3> inheritable{};
    std::size_t count = 0;
    for (HANDLE h : standard) {
        if (h == nullptr || h == INVALID_HANDLE_VALUE) continue;
        bool seen = false;
        for (std::size_t i = 0; i < count; ++i) seen = seen || inheritable[i] == h;
        if (!seen) inheritable[count++] = h;
    }

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return fail(last_error_text());
    if (count > 0 && !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritable.data(),
                                                count * sizeof(HANDLE), nullptr, nullptr)) {
        DeleteProcThreadAttributeList(attributes);
        return fail(last_error_text());
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = standard[0];
    startup.StartupInfo.hStdOutput = standard[1];
    startup.StartupInfo.hStdError = standard[2];
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION info{};
    BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, count > 0 ? TRUE : FALSE,
                                  flags | EXTENDED_STARTUPINFO_PRESENT, nullptr, working_dir,
                                  &startup.StartupInfo, &info);
    DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    if (!created) return fail(windows::error_text(error));
    return info;
}

// An inheritable copy of one of our standard handles; the original stays as
// it is. None when this program has no such handle.
HANDLE inheritable_copy(DWORD which) {
    HANDLE original = GetStdHandle(which);
    if (original == nullptr || original == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

void drain(HANDLE pipe, std::string& sink) {
    char buffer[16 * 1024];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) sink.append(buffer, n);
}

}  // namespace

Result<ProcessOutput> run_to_completion(const std::string& program, const std::vector<std::string>& args) {
    if (program.find('\0') != std::string::npos || command_line_holds_nul(L"", args)) {
        return fail(std::string(nul_in_command_line));
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read.h, &out_write.h, &inherit, 0) || !CreatePipe(&err_read.h, &err_write.h, &inherit, 0)) {
        return fail(last_error_text());
    }
    SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read.h, HANDLE_FLAG_INHERIT, 0);
    Handle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr));

    // A bare name is looked up on the program search path by CreateProcessW.
    auto started = create_process(command_line(widen(program), args), nullptr, CREATE_NO_WINDOW,
                                  {nul.h, out_write.h, err_write.h});
    if (!started) return started.failure();
    Handle process(started->hProcess), thread(started->hThread);
    out_write.reset();
    err_write.reset();

    ProcessOutput output;
    std::thread errors([&] { drain(err_read.h, output.err); });
    drain(out_read.h, output.out);
    errors.join();
    WaitForSingleObject(process.h, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.h, &code)) output.exit_code = static_cast<int>(code);
    return output;
}

Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const std::filesystem::path& working_dir) {
    if (command_line_holds_nul(program.native(), args) || working_dir.native().find(L'\0') != std::wstring::npos) {
        return fail(std::string(nul_in_command_line));
    }
    // Our environment and standard handles, unchanged; a process group of
    // its own keeps Ctrl+C in our console from reaching the game.
    Handle in(inheritable_copy(STD_INPUT_HANDLE)), out(inheritable_copy(STD_OUTPUT_HANDLE)),
        err(inheritable_copy(STD_ERROR_HANDLE));
    auto started = create_process(command_line(program.native(), args), working_dir.c_str(),
                                  CREATE_NEW_PROCESS_GROUP, {in.h, out.h, err.h});
    if (!started) return started.failure();
    // Letting go: closing our handles neither waits for nor stops the game.
    CloseHandle(started->hThread);
    CloseHandle(started->hProcess);
    return {};
}

}  // namespace kestrovane::platform
#endif
