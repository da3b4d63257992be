/*
 * Encodes bytes as standard padded base64 and decodes it back. Encoding turns each three-byte
 * group into four six-bit characters. Decoding rejects text whose length is not a multiple of
 * four, any character outside the alphabet, and padding that leaves bits set.
 */
#include "base/base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrovane {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its alphabet index and every other value, '=' included, to -1. The table
// is built at compile time.
constexpr std::array<std::int8_t, 256> decoding_table() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto decoding = decoding_table();

}  // namespace

std::string to_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n input bytes fill n + 1 characters, and the rest are '='. For example, the single
            // byte 'M' makes the group 0x4D0000 and encodes as "TQ==".
            out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::optional<std::string> from_base64(std::string_view text) {
    // An empty text passes this check and decodes to an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Only the last group may carry padding; an '=' anywhere else looks up -1 and fails.
        bool last = i + 4 == text.size();
        std::size_t padding = 0;
        // Two '=' count only when the last character is also '='. So "ab=c" has padding 0 and
        // fails on its '='.
        if (last) padding = (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=');
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padded positions add zero bits, so the group keeps its 24-bit layout.
            std::int8_t value = k < 4 - padding ? decoding[static_cast<unsigned char>(text[i + k])] : 0;
            if (value < 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits below the last whole byte must be zero, as the encoder writes them.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return std::nullopt;
        // Takes 3 - padding bytes from the top of the 24-bit group.
        for (std::size_t k = 0; k < 3 - padding; ++k) out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

}  // namespace kestrovane
