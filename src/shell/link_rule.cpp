/*
 * Decides whether an address may be handed to the desktop, going by its scheme prefix and the
 * first characters after it.
 */
#include "shell/link_rule.hpp"

#include <glib.h>

#include <array>

namespace kestrovane::shell {

namespace {

bool is_word(gunichar c) {
    // Besides letters, digits and underscore, combining marks and connector punctuation also count
    // as word characters.
    if (c == '_' || g_unichar_isalnum(c) || g_unichar_ismark(c)) return true;
    return g_unichar_type(c) == G_UNICODE_CONNECT_PUNCTUATION;
}

}  // namespace

bool may_open(std::string_view target) {
    static constexpr std::array<std::string_view, 4> prefixes = {"mailto:", "tel:", "http://", "https://"};
    for (std::string_view prefix : prefixes) {
        if (!target.starts_with(prefix)) continue;
        std::string_view rest = target.substr(prefix.size());
        if (rest.empty() || !g_utf8_validate(rest.data(), static_cast<gssize>(rest.size()), nullptr)) return false;
        const char* first = rest.data();
        if (!is_word(g_utf8_get_char(first))) return false;
        const char* second = g_utf8_next_char(first);
        // At least one byte must follow the first character, and it must not be a newline: "tel:1"
        // fails, while "tel:12" passes.
        return second < rest.data() + rest.size() && *second != '\n';
    }
    return false;
}

}  // namespace kestrovane::shell
