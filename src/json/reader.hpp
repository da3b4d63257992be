// A pull reader over the text of one JSON document. The record reader asks it
// for the next value in the kind it expects, skips what a record does not
// declare without building it, and builds untyped values only where they are
// wanted. Containers nest at most `max_depth` levels: deeper input is refused,
// so nothing that later copies, compares or prints a value recurses further.
// Every fault throws ReadError "parse error at line L, column C: ...".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrovane::json {

// Far above any real document: version files and service answers nest fewer
// than ten levels.
inline constexpr std::size_t max_depth = 256;

// The reader's failure, carried up to the caller and turned into its text there.
struct ReadError {
    std::string message;
};

enum class Kind { object, array, string, number, boolean, null };

// A number as the text wrote it: integers that fit 64 bits stay integers
// (unsigned unless negative); everything else is floating point.
struct Number {
    enum class Type { unsigned_integer, signed_integer, floating };
    Type type = Type::unsigned_integer;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double floating_value = 0;
};

class Reader {
public:
    explicit Reader(std::string_view text);

    // The kind of the next value; fails when no value starts there.
    Kind peek();
    void read_null();
    bool read_bool();
    Number read_number();
    void read_string(std::string& out);

    // An object's members: begin_object, then next_key until it answers false
    // at the closing brace; the member's value is read between two calls.
    void begin_object();
    bool next_key(std::string& key);
    // An array's elements: begin_array, then next_element until false.
    void begin_array();
    bool next_element();

    // Reads past the next value, checking it but keeping nothing.
    void skip_value();
    // The next value as an untyped JSON value; a key given twice in one
    // object keeps the later value.
    template <class Json>
    Json read_untyped();

    // Only whitespace may follow the document.
    void finish();

private:
    void skip_whitespace();
    void enter();
    void leave();
    void expect_literal(std::string_view literal);
    void scan_string(std::string* out);
    void scan_escape(std::string* out);
    std::uint32_t scan_hex4();
    void scan_utf8_sequence();
    [[noreturn]] void fault(std::string_view what) const;
    [[noreturn]] void unexpected(std::string_view expected) const;

    template <class Sink>
    void walk(Sink& sink);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    // Whether the innermost open container has not yet given a member: decides
    // whether a comma must come before the next one. Every complete value
    // leaves it false.
    bool first_ = false;
};

extern template nlohmann::ordered_json Reader::read_untyped<nlohmann::ordered_json>();
extern template nlohmann::json Reader::read_untyped<nlohmann::json>();

}  // namespace kestrovane::json
