// UTF-8 validity and repair, for names that come from the file system, and
// the conversions between UTF-8 text and paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrovane::platform {

bool is_valid_utf8(std::string_view text);
// Replaces every invalid sequence with U+FFFD.
std::string to_valid_utf8(std::string_view text);

// Wide text of the Windows API is UTF-16, where an unpaired surrogate is not
// valid Unicode.
bool is_valid_utf16(std::wstring_view text);
// UTF-16 to UTF-8, every unpaired surrogate replaced with U+FFFD.
std::string to_valid_utf8(std::wstring_view text);

// UTF-16 to WTF-8: UTF-8 in which an unpaired surrogate is written as the
// three bytes of its own code point. Every name Windows can hold so has a
// narrow form that converts back unchanged, and that form is valid UTF-8
// exactly when the name is valid UTF-16.
std::string to_wtf8(std::wstring_view text);
// WTF-8 back to UTF-16; a byte that begins no sequence becomes U+FFFD.
std::wstring from_wtf8(std::string_view text);

// A path from UTF-8 text, whatever the platform's own form of paths is.
std::filesystem::path path_from_utf8(std::string_view text);

}  // namespace kestrovane::platform
