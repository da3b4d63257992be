// The Windows side of support/system_error_text.hpp: the system's own message
// table, without the line break it ends its sentences with.
#include "support/system_error_text.hpp"

#include <windows.h>

#include "platform/utf8.hpp"

namespace kestrovane::testing {

std::string system_error_text(std::string_view, unsigned long windows_code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, windows_code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring sentence(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!sentence.empty() && (sentence.back() == L'\r' || sentence.back() == L'\n' || sentence.back() == L' ')) {
        sentence.pop_back();
    }
    return platform::to_valid_utf8(sentence) + " (os error " + std::to_string(windows_code) + ")";
}

}  // namespace kestrovane::testing
