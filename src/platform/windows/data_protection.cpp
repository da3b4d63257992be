// The system's data protection under the current user's key, with no extra
// entropy and no prompt. Built only on Windows.
#ifdef _WIN32
#include "platform/data_protection.hpp"

#include <windows.h>
#include <dpapi.h>

#include "platform/windows/text.hpp"

namespace kestrovane::platform {

namespace {

// One routine serves both directions: protect picks CryptProtectData, otherwise
// CryptUnprotectData, with the same arguments and the no-prompt flag.
Result<std::string> transform(std::string_view in, bool protect) {
    DATA_BLOB input{static_cast<DWORD>(in.size()), reinterpret_cast<BYTE*>(const_cast<char*>(in.data()))};
    DATA_BLOB output{};
    BOOL done = protect ? CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)
                        : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                             &output);
    // The failure carries the system's own text for the last error.
    if (!done) return fail(windows::last_error_text());
    std::string out(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // The system's buffer is wiped before it is freed, so unprotected clear bytes do not stay in
    // released memory; the caller keeps only the copy.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return out;
}

}  // namespace

Result<std::string> protect_for_user(std::string_view clear) { return transform(clear, true); }
Result<std::string> unprotect_for_user(std::string_view protected_bytes) { return transform(protected_bytes, false); }

}  // namespace kestrovane::platform
#endif
