// UTF-8 and the wide text of the Windows API, and the system's own sentences
// for its error codes. Built only on Windows.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <string_view>

namespace kestrovane::platform::windows {

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::wstring widen(std::string_view text);

// The system's sentence for a Win32 error code, rendered as the runtime
// renders a failed operation: "{sentence} (os error {code})".
std::string error_text(DWORD code);
inline std::string last_error_text() { return error_text(GetLastError()); }

}  // namespace kestrovane::platform::windows
#endif
