/*
 * Validates UTF-8 and repairs it by putting U+FFFD in place of each byte that starts no valid
 * sequence. It also converts UTF-16 to UTF-8 or WTF-8, and WTF-8 back to wide text. One checker,
 * sequence_length, judges every multi-byte sequence: from_wtf8 lets it accept surrogates, and the
 * UTF-8 functions do not. The UTF-16 side pairs surrogates itself and passes each code point to
 * append_utf8. path_from_utf8 picks its route at compile time from the native path character.
 */
#include "platform/utf8.hpp"

#include <cstdint>
#include <type_traits>

#include "base/utf8_encode.hpp"

namespace kestrovane::platform {

namespace {

// Length of the valid sequence starting at `i`, or 0 when it is not valid.
// WTF-8 admits the three-byte forms of the surrogates as well.
std::size_t sequence_length(std::string_view s, std::size_t i, bool surrogates = false) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    // These bounds apply to the second byte only; every later byte just has to be a continuation
    // byte in 0x80..0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the
    // invalid branch.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After 0xE0, a second byte below 0xA0 would encode a code point that also fits in two
        // bytes.
        if (c == 0xE0) lo = 0xA0;
        // ED A0..BF encodes U+D800..U+DFFF; for example, "ED A0 80" is U+D800 and is refused
        // unless surrogates are admitted.
        if (c == 0xED && !surrogates) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // After 0xF0, a second byte below 0x90 would be overlong, and after 0xF4 one above 0x8F
        // would pass U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid before any byte past the end is
    // read.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII is checked inline and skips the call to sequence_length.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = sequence_length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string to_valid_utf8(std::string_view text) {
    // File names are nearly always valid already.
    if (is_valid_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = sequence_length(text, i);
        // Only the single bad byte is replaced and scanning resumes at the next one; a trailing
        // "E2 82" gives two U+FFFD.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

constexpr bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 to UTF-8, with each unpaired surrogate written as its own code point
// (WTF-8) or replaced with U+FFFD.
std::string utf16_to_utf8(std::wstring_view text, bool keep_unpaired) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto unit = static_cast<std::uint32_t>(text[i]);
        // A high unit followed by a low one forms one code point; D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600.
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            auto low = static_cast<std::uint32_t>(text[++i]);
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit > 0x10FFFF || (!keep_unpaired && (is_high_surrogate(unit) || is_low_surrogate(unit)))) {
            append_utf8(out, 0xFFFD);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace

bool is_valid_utf16(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto unit = static_cast<std::uint32_t>(text[i]);
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit) || unit > 0x10FFFF) {
            return false;
        }
    }
    return true;
}

std::string to_valid_utf8(std::wstring_view text) { return utf16_to_utf8(text, false); }

std::string to_wtf8(std::wstring_view text) { return utf16_to_utf8(text, true); }

std::wstring from_wtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    auto push = [&out](std::uint32_t cp) {
        // With a 16-bit wchar_t, U+1F600 splits back into D800 + (0xF600 >> 10) = D83D and DC00 +
        // 0x200 = DE00; a 32-bit wchar_t holds it whole.
        if (cp >= 0x10000 && sizeof(wchar_t) == 2) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        // Surrogates are admitted so that an unpaired surrogate written by to_wtf8 returns as the
        // same single unit.
        std::size_t n = sequence_length(text, i, true);
        if (n == 0) {
            push(0xFFFD);
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's mask keeps only its payload bits for that length; each following byte
        // then adds six bits.
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        push(cp);
        i += n;
    }
    return out;
}

std::filesystem::path path_from_utf8(std::string_view text) {
    using Native = std::filesystem::path::value_type;
    // Where the native form is char, the bytes pass through unchanged.
    if constexpr (std::is_same_v<Native, char>) {
        return std::filesystem::path(std::string(text));
    } else {
        // Plain char text would be converted through the C locale; char8_t
        // text is converted as UTF-8, which must be valid to convert at all.
        std::string valid = to_valid_utf8(text);
        return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(valid.data()), valid.size()));
    }
}

}  // namespace kestrovane::platform
