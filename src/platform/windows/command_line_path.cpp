// Built only on Windows.
#ifdef _WIN32
#include "platform/command_line_path.hpp"

#include <windows.h>

#include <string_view>

#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "platform/windows/extended_path.hpp"

namespace kestrovane::platform {

namespace {

namespace fs = std::filesystem;

// Whether `text` comes through `code_page` unchanged: every character has a
// code of its own there (no default character, no best-fit look-alike such
// as "L" for "Ł") and converting back gives the very same text.
bool code_page_spells(UINT code_page, std::wstring_view text) {
    if (text.empty()) return true;
    // UTF-8 takes no best-fit flag and reports no default character; it
    // refuses an unpaired surrogate instead.
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    const int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr,
                                   utf8 ? nullptr : &used_default);
    if (size == 0 || used_default) return false;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(code_page, flags, text.data(), length, narrow.data(), size, nullptr,
                            utf8 ? nullptr : &used_default) != size ||
        used_default) {
        return false;
    }
    int back = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, narrow.data(), size, nullptr, 0);
    if (back == 0) return false;
    std::wstring wide(static_cast<std::size_t>(back), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, narrow.data(), size, wide.data(), back);
    return wide == text;
}

// The system's short name for what lies at `path`, asked in the extended
// form so that a path of any length has one, and handed back in the form the
// path was given in. None when the system has no name for it.
std::wstring short_name(const fs::path& path) {
    const std::wstring extended = windows::extended_path(path);
    std::wstring out(extended.size() + 1, L'\0');
    for (;;) {
        DWORD length = GetShortPathNameW(extended.c_str(), out.data(), static_cast<DWORD>(out.size()));
        if (length == 0) return {};
        if (length < out.size()) {
            out.resize(length);
            break;
        }
        out.resize(length);  // the size needed, terminator included
    }
    if (windows::is_extended(path.native())) return out;
    if (out.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + out.substr(8);
    if (out.starts_with(L"\\\\?\\")) return out.substr(4);
    return out;
}

// `path` as the ANSI code page spells it: as it stands, or by its short name.
Result<std::wstring> ansi_form(const fs::path& path) {
    const UINT code_page = GetACP();
    if (code_page_spells(code_page, path.native())) return path.native();
    std::wstring shorter = short_name(path);
    if (!shorter.empty() && code_page_spells(code_page, shorter)) return shorter;
    return fail("The path " + path_text(path) + " cannot be passed to Java: the ANSI code page " +
                std::to_string(code_page) + " cannot spell it, and the system has no short name for it");
}

}  // namespace

Result<std::string> command_line_path(const fs::path& path) {
    auto form = ansi_form(path);
    if (!form) return form.failure();
    return to_valid_utf8(*form);
}

Result<fs::path> command_line_program(const fs::path& program) {
    auto form = ansi_form(program);
    if (!form) return form.failure();
    return fs::path(std::move(*form));
}

}  // namespace kestrovane::platform
#endif
