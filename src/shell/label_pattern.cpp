/*
 * Matches window labels against glob-style patterns. parse only checks that each "[" is closed and
 * keeps the text. matches runs a recursive matcher over that text, which relies on the check when
 * it looks up where a set ends.
 */
#include "shell/label_pattern.hpp"

namespace kestrovane::shell {

namespace {

// The end of the set that starts at `open` (the index of "["), or npos.
std::size_t set_end(std::string_view p, std::size_t open) {
    // Skips an optional "!" and then a single "]" as a member, so in "[]a]" the set closes at
    // index 3, not 1.
    std::size_t i = open + 1;
    if (i < p.size() && p[i] == '!') ++i;
    if (i < p.size() && p[i] == ']') ++i;  // a leading "]" is a member
    while (i < p.size() && p[i] != ']') ++i;
    return i < p.size() ? i : std::string_view::npos;
}

bool in_set(std::string_view set, char c) {
    bool negated = !set.empty() && set[0] == '!';
    if (negated) set.remove_prefix(1);
    bool found = false;
    for (std::size_t i = 0; i < set.size(); ++i) {
        // A range needs a character on each side of "-": "a-z" covers a to z by char value, while
        // a "-" first or last is a plain member.
        if (i + 2 < set.size() && set[i + 1] == '-') {
            if (set[i] <= c && c <= set[i + 2]) found = true;
            i += 2;
        } else if (set[i] == c) {
            found = true;
        }
    }
    // Negation flips the result, so "!a" holds every character but a.
    return found != negated;
}

bool match_from(std::string_view p, std::string_view s) {
    while (!p.empty()) {
        if (p[0] == '*') {
            p.remove_prefix(1);
            // The star tries each split, from matching nothing up to the whole rest; "main*"
            // matches "main" with skip 0.
            for (std::size_t skip = 0; skip <= s.size(); ++skip) {
                if (match_from(p, s.substr(skip))) return true;
            }
            return false;
        }
        if (s.empty()) return false;
        if (p[0] == '?') {
            p.remove_prefix(1);
        } else if (p[0] == '[') {
            std::size_t end = set_end(p, 0);
            if (!in_set(p.substr(1, end - 1), s[0])) return false;
            p.remove_prefix(end + 1);
        } else {
            if (p[0] != s[0]) return false;
            p.remove_prefix(1);
        }
        s.remove_prefix(1);
    }
    return s.empty();
}

}  // namespace

Result<LabelPattern> LabelPattern::parse(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        std::size_t end = set_end(text, i);
        if (end == std::string_view::npos) return fail("invalid window pattern `" + std::string(text) + "`: unclosed [");
        i = end;
    }
    return LabelPattern(std::string(text));
}

bool LabelPattern::matches(std::string_view label) const { return match_from(text_, label); }

}  // namespace kestrovane::shell
