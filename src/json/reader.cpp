/*
 * Reads one JSON document by moving a single position through the text and checking each token as
 * it goes; every failure goes through fault, which turns that position into a line and column and
 * throws. Callers that know what comes next use the typed steps (peek, read_number, read_string,
 * begin_object with next_key, begin_array with next_element). walk reads one whole value of
 * unknown shape without recursion and hands it to a sink: Skip only checks it, and Builder turns
 * it into an nlohmann value. The object and array steps share depth_ and first_, so begin and next
 * calls must follow the nesting of the text.
 */
#include "json/reader.hpp"

#include <charconv>
#include <cstdio>

#include "base/utf8_encode.hpp"

namespace kestrovane::json {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }


// "`x`" for a printable character, "byte 0x00" for anything else.
std::string describe_byte(unsigned char c) {
    // Only bytes 0x21 through 0x7E are shown as themselves, so a blank, a control character or a
    // byte of a multi-byte sequence is shown in hex, such as "byte 0x20".
    if (c > 0x20 && c < 0x7F) return std::string("`") + static_cast<char>(c) + "`";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
    return buf;
}

// Keeps nothing: reading past a value only checks it.
struct Skip {
    // Because keeps is false, walk never calls put on a Skip and never copies a string's contents
    // for it.
    static constexpr bool keeps = false;
    void open(bool) {}
    void close() {}
    void key(const std::string&) {}
};

// Builds the value as the walk meets it. Only the containers on the path to the
// value being read are held, and none of them moves while it is held: a new
// member goes into the innermost one, whose own storage is on the heap.
template <class Json>
struct Builder {
    static constexpr bool keeps = true;
    Json root;
    std::vector<Json*> open_containers;
    std::string pending_key;

    // Stores a finished value at the root when nothing is open, at the end of an open array, or
    // under pending_key in an open object, where assigning over an existing key lets the later
    // value win. It returns the stored value so that open can hold a pointer to the new container.
    Json& place(Json value) {
        if (open_containers.empty()) {
            root = std::move(value);
            return root;
        }
        Json& parent = *open_containers.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        Json& slot = parent[pending_key];
        slot = std::move(value);
        return slot;
    }
    void open(bool object) { open_containers.push_back(&place(object ? Json::object() : Json::array())); }
    void close() { open_containers.pop_back(); }
    void key(const std::string& name) { pending_key = name; }
    void put(std::string& text) { place(Json(std::move(text))); }
    void put(bool value) { place(Json(value)); }
    void put(std::nullptr_t) { place(Json(nullptr)); }
    void put(const Number& n) {
        switch (n.type) {
        case Number::Type::unsigned_integer: place(Json(n.unsigned_value)); break;
        case Number::Type::signed_integer: place(Json(n.signed_value)); break;
        case Number::Type::floating: place(Json(n.floating_value)); break;
        }
    }
};

}  // namespace

Reader::Reader(std::string_view text) : text_(text) {
    // A leading byte-order mark is not part of the document.
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

void Reader::fault(std::string_view what) const {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    throw ReadError{"parse error at line " + std::to_string(line) + ", column " +
                    std::to_string(pos_ - line_start + 1) + ": " + std::string(what)};
}

// Past the end, the text names "end of input": "[1," fails as "unexpected end of input; expected a
// value".
void Reader::unexpected(std::string_view expected) const {
    const std::string met =
        pos_ < text_.size() ? describe_byte(static_cast<unsigned char>(text_[pos_])) : "end of input";
    fault("unexpected " + met + "; expected " + std::string(expected));
}

void Reader::skip_whitespace() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
        ++pos_;
    }
}

// Refuses a container when max_depth are already open. It consumes the opening bracket and marks
// the container as having no member yet, so its first key or element needs no comma.
void Reader::enter() {
    if (depth_ == max_depth) fault("nesting deeper than " + std::to_string(max_depth) + " levels");
    ++depth_;
    ++pos_;
    first_ = true;
}

// Closing a container completes a value in its parent, so the parent's next member needs a comma.
// One flag is enough because an enclosing container is always past its first member while a child
// is open.
void Reader::leave() {
    --depth_;
    ++pos_;
    first_ = false;
}

// Only the first byte is looked at, so "tru" counts as a boolean here and then fails in read_bool.
Kind Reader::peek() {
    skip_whitespace();
    if (pos_ < text_.size()) {
        switch (text_[pos_]) {
        case '{': return Kind::object;
        case '[': return Kind::array;
        case '"': return Kind::string;
        case 't':
        case 'f': return Kind::boolean;
        case 'n': return Kind::null;
        case '-': return Kind::number;
        default:
            if (is_digit(text_[pos_])) return Kind::number;
        }
    }
    unexpected("a value");
}

void Reader::expect_literal(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) fault("invalid literal; expected `" + std::string(literal) + "`");
    pos_ += literal.size();
}

void Reader::read_null() {
    skip_whitespace();
    expect_literal("null");
}

bool Reader::read_bool() {
    skip_whitespace();
    // Anything but a leading "t" is checked against "false", so a stray byte fails as an invalid
    // literal.
    const bool value = pos_ < text_.size() && text_[pos_] == 't';
    expect_literal(value ? "true" : "false");
    return value;
}

Number Reader::read_number() {
    skip_whitespace();
    const std::size_t start = pos_;
    auto at_digit = [&] { return pos_ < text_.size() && is_digit(text_[pos_]); };
    auto at = [&](char c) { return pos_ < text_.size() && text_[pos_] == c; };
    auto digits = [&] {
        if (!at_digit()) fault("invalid number");
        while (at_digit()) ++pos_;
    };

    // A leading zero ends the integer part, so in "01" the number stops after the "0" and the "1"
    // fails as the wrong next token. A "-" or "1." with no digit after it fails here as an invalid
    // number.
    const bool negative = at('-');
    if (negative) ++pos_;
    if (at('0')) {
        ++pos_;
    } else {
        digits();
    }
    bool integral = true;
    if (at('.')) {
        integral = false;
        ++pos_;
        digits();
    }
    if (at('e') || at('E')) {
        integral = false;
        ++pos_;
        if (at('+') || at('-')) ++pos_;
        digits();
    }

    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    Number n;
    if (integral) {
        // An integer too large for 64 bits is read as floating point.
        if (!negative) {
            // The type defaults to unsigned_integer, so a positive integer returns as it is. "-0"
            // takes the signed branch and stays signed zero.
            if (std::from_chars(first, last, n.unsigned_value).ec == std::errc()) return n;
        } else if (std::from_chars(first, last, n.signed_value).ec == std::errc()) {
            n.type = Number::Type::signed_integer;
            return n;
        }
    }
    n.type = Number::Type::floating;
    // This fails only for a magnitude that double cannot hold, such as 1e400. pos_ moves back so
    // the fault points at the number's first character.
    if (std::from_chars(first, last, n.floating_value).ec != std::errc()) {
        pos_ = start;
        fault("number out of range");
    }
    return n;
}

// Reads exactly four hex digits of either case, most significant first, and leaves pos_ after
// them. For example, "00e9" gives 0xE9.
std::uint32_t Reader::scan_hex4() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
        if (pos_ >= text_.size()) fault("invalid \\u escape in a string");
        char c = text_[pos_];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            fault("invalid \\u escape in a string");
        }
    }
    return value;
}

// Starts at the backslash and ends past the whole escape. When out is null, the escape is checked
// and nothing is written.
void Reader::scan_escape(std::string* out) {
    ++pos_;  // the backslash
    if (pos_ >= text_.size()) fault("unterminated string");
    char simple = 0;
    switch (text_[pos_]) {
    case '"': simple = '"'; break;
    case '\\': simple = '\\'; break;
    case '/': simple = '/'; break;
    case 'b': simple = '\b'; break;
    case 'f': simple = '\f'; break;
    case 'n': simple = '\n'; break;
    case 'r': simple = '\r'; break;
    case 't': simple = '\t'; break;
    case 'u': {
        ++pos_;
        std::uint32_t cp = scan_hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF) fault("unpaired surrogate in a \\u escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") fault("unpaired surrogate in a \\u escape");
            pos_ += 2;
            std::uint32_t low = scan_hex4();
            if (low < 0xDC00 || low > 0xDFFF) fault("unpaired surrogate in a \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out != nullptr) append_utf8(*out, cp);
        return;
    }
    default: fault("invalid escape in a string");
    }
    ++pos_;
    if (out != nullptr) out->push_back(simple);
}

// One multi-byte UTF-8 sequence: no overlong forms, no surrogates, nothing
// past U+10FFFF.
void Reader::scan_utf8_sequence() {
    // Bytes past the end read as 0, which no continuation range admits, so a sequence cut off by
    // the end of the text fails.
    auto byte = [&](std::size_t i) -> unsigned char {
        return pos_ + i < text_.size() ? static_cast<unsigned char>(text_[pos_ + i]) : 0;
    };
    const unsigned char lead = byte(0);
    // The second-byte bounds refuse overlong forms (at least A0 after E0, at least 90 after F0),
    // surrogates (at most 9F after ED) and anything past U+10FFFF (at most 8F after F4). C0, C1,
    // F5 to FF and stray continuation bytes are refused as leads.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        fault("invalid UTF-8 in a string");
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) fault("invalid UTF-8 in a string");
    }
    pos_ += length;
}

// Copies each run of plain bytes with one append and stops at a quote, a backslash, a control byte
// or the end. DEL passes as plain. On return, pos_ is past the closing quote.
void Reader::scan_string(std::string* out) {
    ++pos_;  // the opening quote
    for (;;) {
        const std::size_t run = pos_;
        while (pos_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            if (c >= 0x80) {
                scan_utf8_sequence();
            } else {
                ++pos_;
            }
        }
        if (out != nullptr) out->append(text_.data() + run, pos_ - run);
        if (pos_ >= text_.size()) fault("unterminated string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return;
        }
        if (c == '\\') {
            scan_escape(out);
            continue;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "control character U+%04X in a string must be escaped", c);
        fault(buf);
    }
}

void Reader::read_string(std::string& out) {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '"') unexpected("a string");
    out.clear();
    scan_string(&out);
}

void Reader::begin_object() {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '{') unexpected("`{`");
    enter();
}

// Returns false after consuming the closing brace. Whitespace after the comma is skipped here
// because the key check follows directly, so "{"a":1,}" fails as unexpected `}` where a key was
// expected. On true, pos_ is past the colon and the member's value comes next.
bool Reader::next_key(std::string& key) {
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
        leave();
        return false;
    }
    if (!first_) {
        if (pos_ >= text_.size() || text_[pos_] != ',') unexpected("`,` or `}`");
        ++pos_;
        skip_whitespace();
    }
    first_ = false;
    if (pos_ >= text_.size() || text_[pos_] != '"') unexpected("a key in double quotes");
    key.clear();
    scan_string(&key);
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != ':') unexpected("`:`");
    ++pos_;
    return true;
}

void Reader::begin_array() {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '[') unexpected("`[`");
    enter();
}

// Whitespace after the comma is left for the value's peek, so "[1,]" fails there as unexpected
// `]`, expected a value.
bool Reader::next_element() {
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        leave();
        return false;
    }
    if (!first_) {
        if (pos_ >= text_.size() || text_[pos_] != ',') unexpected("`,` or `]`");
        ++pos_;
    }
    first_ = false;
    return true;
}

// Reads one value without recursion: the open containers of this value are a
// list, innermost last.
template <class Sink>
void Reader::walk(Sink& sink) {
    // Holds one entry per open container, true for an object, so the loop knows whether to ask for
    // a key or an element.
    std::vector<bool> in_object;
    std::string key;
    std::string text;
    for (;;) {
        switch (peek()) {
        case Kind::object:
            begin_object();
            sink.open(true);
            in_object.push_back(true);
            break;
        case Kind::array:
            begin_array();
            sink.open(false);
            in_object.push_back(false);
            break;
        case Kind::string:
            if constexpr (Sink::keeps) {
                text.clear();
                scan_string(&text);
                sink.put(text);
            } else {
                scan_string(nullptr);
            }
            break;
        case Kind::number: {
            Number n = read_number();
            if constexpr (Sink::keeps) sink.put(n);
            break;
        }
        case Kind::boolean: {
            bool value = read_bool();
            if constexpr (Sink::keeps) sink.put(value);
            break;
        }
        case Kind::null:
            read_null();
            if constexpr (Sink::keeps) sink.put(nullptr);
            break;
        }
        // Move on to where the next value starts, closing what has ended.
        for (;;) {
            // With nothing open, the value is complete. Otherwise either a next member is found,
            // or the container closes and its parent is checked the same way: for "[1,[]]", the
            // inner "]" closes the inner array and the outer "]" closes the outer one before
            // returning.
            if (in_object.empty()) return;
            if (in_object.back()) {
                if (next_key(key)) {
                    sink.key(key);
                    break;
                }
            } else if (next_element()) {
                break;
            }
            in_object.pop_back();
            sink.close();
        }
    }
}

void Reader::skip_value() {
    Skip skip;
    walk(skip);
}

template <class Json>
Json Reader::read_untyped() {
    Builder<Json> builder;
    walk(builder);
    return std::move(builder.root);
}

template nlohmann::ordered_json Reader::read_untyped<nlohmann::ordered_json>();
template nlohmann::json Reader::read_untyped<nlohmann::json>();

// Runs after the document's value: "1 2" fails as "unexpected `2` after the document".
void Reader::finish() {
    skip_whitespace();
    if (pos_ < text_.size()) {
        fault("unexpected " + describe_byte(static_cast<unsigned char>(text_[pos_])) + " after the document");
    }
}

}  // namespace kestrovane::json
