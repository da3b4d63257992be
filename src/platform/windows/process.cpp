// Processes on Windows: CreateProcessW with a command line quoted the way the
// C runtime splits it again, so every argument arrives as one item. Built
// only on Windows.
#ifdef _WIN32
#include "platform/process.hpp"

#include <windows.h>

#include <thread>

#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

using windows::last_error_text;
using windows::widen;

void append_quoted(std::wstring& line, const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == arg.end()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += *it;
    }
    line += L'"';
}

std::wstring command_line(const std::wstring& program, const std::vector<std::string>& args) {
    std::wstring line;
    append_quoted(line, program);
    for (const std::string& arg : args) {
        line += L' ';
        append_quoted(line, widen(arg));
    }
    return line;
}

struct Handle {
    HANDLE h = nullptr;
    ~Handle() { reset(); }
    void reset() {
        if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

void drain(HANDLE pipe, std::string& sink) {
    char buffer[16 * 1024];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) sink.append(buffer, n);
}

}  // namespace

Result<ProcessOutput> run_to_completion(const std::string& program, const std::vector<std::string>& args) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle out_read, out_write, err_read, err_write, nul;
    if (!CreatePipe(&out_read.h, &out_write.h, &inherit, 0) || !CreatePipe(&err_read.h, &err_write.h, &inherit, 0)) {
        return fail(last_error_text());
    }
    SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read.h, HANDLE_FLAG_INHERIT, 0);
    nul.h = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.h;
    startup.hStdOutput = out_write.h;
    startup.hStdError = err_write.h;
    PROCESS_INFORMATION info{};
    std::wstring line = command_line(widen(program), args);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
        return fail(last_error_text());
    }
    Handle process{info.hProcess}, thread{info.hThread};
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
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    std::wstring line = command_line(program.native(), args);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                        working_dir.c_str(), &startup, &info)) {
        return fail(last_error_text());
    }
    // Letting go: closing our handles neither waits for nor stops the game.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return {};
}

}  // namespace kestrovane::platform
#endif
