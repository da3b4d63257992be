// Built only on Windows.
#ifdef _WIN32
#include "platform/folders.hpp"

#include <windows.h>

#include <array>

#include "platform/utf8.hpp"

namespace kestrovane::platform {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equals_ignoring_case(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii_upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// The digits a COM or LPT device may end in: 0 to 9 and, as UTF-8, the
// superscripts one, two and three.
bool is_device_digit(std::string_view text) {
    static constexpr std::array<std::string_view, 3> superscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    if (text.size() == 1) return text[0] >= '0' && text[0] <= '9';
    for (std::string_view digit : superscripts) {
        if (text == digit) return true;
    }
    return false;
}

// A name the system takes for a device in any folder: its part before the
// first dot, without trailing blanks, is CON, PRN, AUX, NUL, COMn or LPTn,
// or one of the console's own two, CONIN$ and CONOUT$.
bool names_a_device(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (stem.ends_with(' ')) stem.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (equals_ignoring_case(stem, device)) return true;
    }
    if (stem.size() < 4) return false;
    std::string_view kind = stem.substr(0, 3);
    return (equals_ignoring_case(kind, "COM") || equals_ignoring_case(kind, "LPT")) && is_device_digit(stem.substr(3));
}

}  // namespace

// The system's path normalisation strips a name's trailing dots and blanks,
// and opens a device for a device name.
bool system_keeps_name(std::string_view name) {
    return !name.ends_with('.') && !name.ends_with(' ') && !names_a_device(name);
}

// NTFS and exFAT hold names of up to 255 UTF-16 units; the narrow form is
// WTF-8, which converts back unit for unit.
bool name_fits_file_system(std::string_view name) { return from_wtf8(name).size() <= 255; }

// CompareStringOrdinal ignoring case is the file system's own match: each
// UTF-16 unit through the system's upper-case table, then by number.
std::weak_ordering compare_file_names(std::string_view a, std::string_view b) {
    const std::wstring wide_a = from_wtf8(a);
    const std::wstring wide_b = from_wtf8(b);
    switch (CompareStringOrdinal(wide_a.data(), static_cast<int>(wide_a.size()), wide_b.data(),
                                 static_cast<int>(wide_b.size()), TRUE)) {
        case CSTR_LESS_THAN: return std::weak_ordering::less;
        case CSTR_EQUAL: return std::weak_ordering::equivalent;
        default: return std::weak_ordering::greater;
    }
}

}  // namespace kestrovane::platform
#endif
