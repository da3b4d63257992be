// Built only on Windows.
#ifdef _WIN32
#include "platform/windows/text.hpp"

#include "platform/utf8.hpp"

namespace kestrovane::platform::windows {

// Two passes: the first asks for the UTF-16 length, the second writes into a string of exactly
// that size. Empty input returns early because a zero input length makes the call fail.
std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When no message exists, length is zero and buffer stays null, so the sentence starts empty.
    std::wstring sentence(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    // The system ends its sentences with a line break.
    while (!sentence.empty() && (sentence.back() == L'\r' || sentence.back() == L'\n' || sentence.back() == L' ')) {
        sentence.pop_back();
    }
    // An unknown code still yields text, for example "Unknown error (os error 1234)".
    if (sentence.empty()) sentence = L"Unknown error";
    return to_valid_utf8(sentence) + " (os error " + std::to_string(code) + ")";
}

}  // namespace kestrovane::platform::windows
#endif
