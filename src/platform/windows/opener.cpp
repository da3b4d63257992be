// The shell's default handler for a folder, file or address (the file
// manager for a folder, the browser for an address). Built only on Windows.
#ifdef _WIN32
#include "platform/opener.hpp"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/windows/text.hpp"

namespace kestrovane::platform {

Result<void> open_with_default_handler(const std::string& target) {
    if (target.find('\0') != std::string::npos) return fail(std::string(nul_in_target));
    // Shell handlers may be COM objects; the shell asks for an apartment.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::wstring wide = windows::widen(target);
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    run.lpVerb = nullptr;  // the default verb
    run.lpFile = wide.c_str();
    run.nShow = SW_SHOWNORMAL;
    bool opened = ShellExecuteExW(&run) != 0;
    DWORD code = opened ? ERROR_SUCCESS : GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (!opened) return fail(windows::error_text(code));
    return {};
}

}  // namespace kestrovane::platform
#endif
