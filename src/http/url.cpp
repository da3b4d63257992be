/*
 * Checks and normalises the addresses requests are sent to, and builds the encoded texts that
 * requests and messages use. parse_address accepts only http and https, lower-cases the scheme and
 * host, percent-encodes the path and query, and drops the fragment. host_of takes the host back
 * out of a URL that libcurl reports, for messages, and with_article gives the scheme names used in
 * refusals. percent_encode and form_encode escape single values.
 */
#include "http/url.hpp"

#include <algorithm>

namespace kestrovane::http {

namespace {

bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The high four bits come first: a space (0x20) becomes "%20".
void append_escaped(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0x0F];
}

// The path and query percent-encode sets of the URL standard (special schemes).
bool escape_in_path(unsigned char c) {
    // Covers every control byte, the space, DEL and every non-ASCII byte. '%' is not escaped, so
    // existing escapes pass through unchanged.
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}';
}
bool escape_in_query(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\'';
}

// Trims control bytes and spaces at both ends, then removes every tab, LF and CR inside. Other
// control bytes inside are kept.
std::string cleaned(std::string_view text) {
    auto blank = [](unsigned char c) { return c <= 0x20; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    }
    return out;
}

// "user:secret@host:port" -> "host:port"; the user part never reaches a message.
std::string_view strip_userinfo(std::string_view authority) {
    // The last '@' splits, so "a@b@host" gives "host".
    auto at = authority.rfind('@');
    return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

}  // namespace

Result<Address> parse_address(std::string_view raw) {
    std::string text = cleaned(raw);
    std::size_t colon = 0;
    // A scheme must start with a letter and run up to the first ':'.
    if (text.empty() || !is_alpha(static_cast<unsigned char>(text[0]))) {
        return fail("The address is not an absolute http or https URL");
    }
    while (colon < text.size() && text[colon] != ':') {
        auto c = static_cast<unsigned char>(text[colon]);
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') {
            return fail("The address is not an absolute http or https URL");
        }
        ++colon;
    }
    // Without a ':', the address has no scheme and is not absolute.
    if (colon == text.size()) return fail("The address is not an absolute http or https URL");

    Address address;
    for (std::size_t i = 0; i < colon; ++i) address.scheme += lower(text[i]);
    if (address.scheme != "http" && address.scheme != "https") {
        return fail("Refused to request " + with_article(address.scheme) +
                    ": address: only http and https are allowed");
    }

    std::string_view rest = std::string_view(text).substr(colon + 1);
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    std::size_t authority_end = rest.find_first_of("/\\?#");
    std::string_view authority = rest.substr(0, authority_end);
    rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
    // The transfer takes the address as a C string: a NUL would cut it short
    // and request another host than the one checked and named here.
    auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    if (std::any_of(authority.begin(), authority.end(), control)) {
        return fail("The " + address.scheme + " address has a control character in its host part");
    }
    std::string_view host = strip_userinfo(authority);
    // A host part that starts with ':' holds only a port.
    if (host.empty() || host.front() == ':') return fail("The " + address.scheme + " address has no host");
    for (char c : host) address.host += lower(c);

    address.url = address.scheme + "://";
    // The user part stays in the URL that is sent; only the host, with any port, is lower-cased.
    address.url += authority.substr(0, authority.size() - host.size());
    address.url += address.host;
    std::size_t query_start = rest.find_first_of("?#");
    std::string_view path = rest.substr(0, query_start);
    // An empty path becomes "/".
    if (path.empty()) address.url += '/';
    for (unsigned char c : path) {
        if (c == '\\') {
            address.url += '/';
        } else if (escape_in_path(c)) {
            append_escaped(address.url, c);
        } else {
            address.url += static_cast<char>(c);
        }
    }
    // The fragment is never sent. When '#' comes before any '?', no query is added.
    if (query_start != std::string_view::npos && rest[query_start] == '?') {
        std::string_view query = rest.substr(query_start + 1);
        query = query.substr(0, query.find('#'));
        address.url += '?';
        for (unsigned char c : query) {
            if (escape_in_query(c)) {
                append_escaped(address.url, c);
            } else {
                address.url += static_cast<char>(c);
            }
        }
    }
    return address;
}

// "ftp" gives "an ftp", "smb" gives "an smb", "gopher" gives "a gopher" and "ws" gives "a ws".
// Only lower-case letters count as vowels.
std::string with_article(std::string_view scheme) {
    auto vowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
    bool an = !scheme.empty() && vowel(scheme.front());
    // Said letter by letter ("ftp", "smb"), a name without vowels starts with
    // a vowel sound when its first letter's name does.
    if (!scheme.empty() && std::none_of(scheme.begin(), scheme.end(), vowel)) {
        // These are the letters whose names begin with a vowel sound.
        an = std::string_view("fhlmnrsx").find(scheme.front()) != std::string_view::npos;
    }
    return (an ? "an " : "a ") + std::string(scheme);
}

std::string host_of(std::string_view url) {
    auto colon = url.find("://");
    // Without "://", the text is not an absolute URL and gives "".
    if (colon == std::string_view::npos) return "";
    std::string_view rest = url.substr(colon + 3);
    // The host part is cut at the same characters as in parse_address, with the user part dropped.
    std::string_view host = strip_userinfo(rest.substr(0, rest.find_first_of("/\\?#")));
    std::string out;
    for (char c : host) out += lower(c);
    return out;
}

// Only unreserved characters pass through, so "a b/c" becomes "a%20b%2Fc".
std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            append_escaped(out, c);
        }
    }
    return out;
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto encode = [](std::string& out, std::string_view text) {
        for (unsigned char c : text) {
            // Form encoding keeps '*', '-', '.' and '_', and turns a space into '+'. For example,
            // {"q", "a b&c"} gives "q=a+b%26c".
            if (is_alpha(c) || is_digit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                append_escaped(out, c);
            }
        }
    };
    std::string out;
    for (const auto& [key, value] : fields) {
        // Pairs are joined by '&', and an empty list gives "".
        if (!out.empty()) out += '&';
        encode(out, key);
        out += '=';
        encode(out, value);
    }
    return out;
}

}  // namespace kestrovane::http
