/*
 * Parses a version by taking off the build metadata at the first "+", then the pre-release at the
 * first "-" of what is left, and then reading the three dot-separated numbers.
 */
#include "shell/semver.hpp"

#include <charconv>

namespace kestrovane::shell {

namespace {

bool read_number(std::string_view part, std::uint64_t& out) {
    // Empty parts and leading zeros such as "01" are rejected; a lone "0" passes.
    if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    // The end check rejects trailing text, so "3.4" as a patch fails; values past 64 bits fail
    // through the error code.
    return error == std::errc{} && end == part.data() + part.size();
}

bool valid_identifiers(std::string_view text) {
    if (text.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('.', start);
        std::string_view id = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Catches the empty identifiers that come from "a..b", a leading dot or a trailing dot.
        if (id.empty()) return false;
        for (char c : id) {
            bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!ok) return false;
        }
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
    const std::string original(text);
    SemVer version;
    // The build is cut first, so a "-" inside it does not start a pre-release: "1.2.3-rc.1+b-7"
    // gives build "b-7" and pre-release "rc.1".
    if (std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        version.build = std::string(text.substr(plus + 1));
        if (!valid_identifiers(version.build)) return fail("invalid version `" + original + "`: bad build metadata");
        text = text.substr(0, plus);
    }
    if (std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(text.substr(dash + 1));
        if (!valid_identifiers(version.pre_release)) return fail("invalid version `" + original + "`: bad pre-release");
        text = text.substr(0, dash);
    }
    std::size_t first = text.find('.');
    std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos || !read_number(text.substr(0, first), version.major) ||
        !read_number(text.substr(first + 1, second - first - 1), version.minor) ||
        !read_number(text.substr(second + 1), version.patch)) {
        return fail("invalid version `" + original + "`: expected MAJOR.MINOR.PATCH");
    }
    return version;
}

}  // namespace kestrovane::shell
