// Processes on Windows: CreateProcessW with a command line quoted the way
// CommandLineToArgvW and the C runtime split it again, so every argument
// arrives as one item, unchanged. Built only on Windows.
#ifdef _WIN32
#include "platform/process.hpp"

#include <windows.h>

#include <array>
#include <optional>
#include <thread>

#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"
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

std::filesystem::path system_folder(UINT (*query)(LPWSTR, UINT)) {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = query(folder.data(), static_cast<UINT>(folder.size()));
    if (length > folder.size()) {
        folder.resize(length);
        length = query(folder.data(), length);
    }
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

// A program named without a folder, looked up where the system's own search
// looks, less the program's folder and the current folder, where any file
// left there would stand in for it: the system folders, then each absolute
// folder of PATH. As in that search, ".exe" is added to a name without an
// extension. Any other name is a path and is answered as it stands.
std::optional<std::filesystem::path> find_program(const std::filesystem::path& name) {
    if (name.native().find_first_of(L"\\/:") != std::wstring::npos) return name;
    std::filesystem::path file = name;
    if (!file.has_extension()) file += L".exe";
    std::vector<std::filesystem::path> folders = {system_folder(GetSystemDirectoryW),
                                                  system_folder(GetWindowsDirectoryW)};
    std::wstring path = widen(env_text("PATH").value_or(""));
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find(L';', start), path.size());
        std::wstring folder = path.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        folders.emplace_back(folder);
        start = end + 1;
    }
    for (const std::filesystem::path& folder : folders) {
        if (!folder.is_absolute()) continue;
        std::filesystem::path candidate = folder / file;
        auto status = file_status(candidate);
        if (status && !status->is_directory) return candidate;
    }
    return std::nullopt;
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

    auto found = find_program(path_from_utf8(program));
    if (!found) return fail(windows::error_text(ERROR_FILE_NOT_FOUND));
    auto started = create_process(command_line(found->native(), args), nullptr, CREATE_NO_WINDOW,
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
    // Our environment and standard handles, unchanged. A console of its own
    // without a window: java.exe is a console program, which would otherwise
    // open a console window for its whole run when we have no console, and
    // share ours when we have one, so closing it would end the game. Being a
    // console still, it keeps whatever the game starts windowless too. A
    // process group of its own keeps Ctrl+C from reaching it.
    Handle in(inheritable_copy(STD_INPUT_HANDLE)), out(inheritable_copy(STD_OUTPUT_HANDLE)),
        err(inheritable_copy(STD_ERROR_HANDLE));
    auto started = create_process(command_line(program.native(), args), working_dir.c_str(),
                                  CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, {in.h, out.h, err.h});
    if (!started) return started.failure();
    // Letting go: closing our handles neither waits for nor stops the game.
    CloseHandle(started->hThread);
    CloseHandle(started->hProcess);
    return {};
}

}  // namespace kestrovane::platform
#endif
