/*
 * Turns a finished answer into what commands read, and builds the request bodies they send. Every
 * reader goes through bytes(), so a body that arrived only in part is refused the same way by each
 * of them. text() picks a decoder from the Content-Type charset, and json() and json_as() both
 * report a parse error through decoding_failure(), which names the answer's host.
 */
#include "http/request.hpp"

#include <cstdint>

#include "base/utf8_encode.hpp"
#include "http/url.hpp"
#include "platform/utf8.hpp"

namespace kestrovane::http {

namespace {

// Strips spaces, tabs and double quotes at both ends and lower-cases ASCII letters only, so a
// quoted `"UTF-8"` becomes utf-8.
std::string lower_trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '"')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '"')) text.remove_suffix(1);
    std::string out;
    for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// The charset parameter of a Content-Type, lower-cased, or "".
std::string charset_of(std::string_view content_type) {
    std::size_t at = 0;
    // Each ';' starts one parameter, which runs to the next ';' or to the end. For "text/html;
    // charset=ISO-8859-1" the parameter is " charset=ISO-8859-1" and the result is "iso-8859-1".
    // The first charset parameter found wins.
    while ((at = content_type.find(';', at)) != std::string_view::npos) {
        ++at;
        std::string_view param = content_type.substr(at, content_type.find(';', at) - at);
        auto eq = param.find('=');
        if (eq != std::string_view::npos && lower_trimmed(param.substr(0, eq)) == "charset") {
            return lower_trimmed(param.substr(eq + 1));
        }
    }
    return "";
}

// Web browsers read every Latin-1 label as windows-1252.
bool is_latin1_label(const std::string& label) {
    // The match is exact, so the label must already be trimmed and lower-cased, as charset_of
    // returns it.
    for (const char* known : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "us-ascii", "ascii",
                              "windows-1252", "cp1252", "x-cp1252", "cp819", "ibm819"}) {
        if (label == known) return true;
    }
    return false;
}


std::string decode_windows_1252(std::string_view bytes) {
    static constexpr std::uint16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size());
    // Only bytes 0x80 to 0x9F go through the table; every other byte becomes the code point of the
    // same number.
    for (unsigned char c : bytes) append_utf8(out, (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c);
    return out;
}

}  // namespace

Body json_body(const json::Value& value) { return Body{"application/json", json::to_text(value)}; }
Body json_body(const json::SortedObject& value) { return Body{"application/json", json::to_text(value)}; }

Body form_body(const std::vector<std::pair<std::string, std::string>>& fields) {
    return Body{"application/x-www-form-urlencoded", form_encode(fields)};
}

Result<std::string_view> Response::bytes() const {
    // A body that broke off is refused whole, so no reader ever works on a truncated body.
    if (body_error) return fail(*body_error);
    return std::string_view(body);
}

Result<std::string> Response::text() const {
    auto raw = bytes();
    if (!raw) return raw.failure();
    // Any other label, and a missing charset, falls through to UTF-8.
    if (is_latin1_label(charset_of(content_type))) return decode_windows_1252(*raw);
    std::string_view utf8 = *raw;
    // Drops a UTF-8 byte order mark so it does not reach the caller's text.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    return platform::to_valid_utf8(utf8);
}

Result<json::Value> Response::json() const {
    auto raw = bytes();
    if (!raw) return raw.failure();
    auto value = json::parse(*raw);
    if (!value) return decoding_failure(value.error());
    return value;
}

Failure Response::decoding_failure(std::string_view reason) const {
    // Names the host only, as the other error texts do.
    return fail("Could not decode the answer from " + host + ": " + std::string(reason));
}

}  // namespace kestrovane::http
