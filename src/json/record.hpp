// JSON records: each record is declared once, as a list of fields in declaration
// order, and read and written through that one declaration.
//
//   struct ModInfo { std::string filename; std::uint64_t size; ... };
//   template <> struct kestrovane::json::Record<ModInfo> {
//       static constexpr std::string_view name = "ModInfo";
//       static constexpr auto fields = std::tuple{
//           field("filename", &ModInfo::filename), field("size", &ModInfo::size)};
//   };
//
// Reading goes straight from the text: it skips keys the record does not
// declare without building them, fails on a declared key given twice, on a
// missing required key, on a value of the wrong kind (naming records as
// "struct Name") and on an integer outside its field's range. std::optional fields are absent when the key
// is missing or null; a field declared with `defaulted` takes its default value
// when the key is missing but must hold a value of its kind when present.
// Writing produces the fields in declaration order, absent optionals as null.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "json/reader.hpp"

namespace kestrovane::json {

// Untyped values keep the document's key order.
using Value = nlohmann::ordered_json;
// Objects built without a record: written with their keys in ascending order.
using SortedObject = nlohmann::json;

enum class Presence { required, defaulted };

template <class Owner, class Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
    Presence presence = Presence::required;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member) {
    return {key, member, Presence::required};
}

template <class Owner, class Member>
constexpr Field<Owner, Member> defaulted(std::string_view key, Member Owner::*member) {
    return {key, member, Presence::defaulted};
}

// Specialised once per record type with `name` and `fields`.
template <class T>
struct Record;

template <class T, class = void>
struct is_record : std::false_type {};
template <class T>
struct is_record<T, std::void_t<decltype(Record<T>::fields)>> : std::true_type {};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

// How a value that did not fit is described in an error ("integer `5`", "map").
std::string describe_unexpected(const Value& value);
// Fails on the next value, which is not the `expected` kind, describing it.
[[noreturn]] void throw_unexpected(Reader& reader, std::string_view expected);
[[noreturn]] void throw_invalid_type(const Number& number, std::string_view expected);
[[noreturn]] void throw_invalid_integer(const Number& number, std::string_view expected);

template <class Int>
constexpr std::string_view integer_name() {
    constexpr bool s = std::is_signed_v<Int>;
    switch (sizeof(Int)) {
    case 1: return s ? "i8" : "u8";
    case 2: return s ? "i16" : "u16";
    case 4: return s ? "i32" : "u32";
    default: return s ? "i64" : "u64";
    }
}

template <class T>
void read_into(Reader& reader, T& out);

template <class Int>
void read_integer(Reader& reader, Int& out) {
    if (reader.peek() != Kind::number) throw_unexpected(reader, integer_name<Int>());
    const Number n = reader.read_number();
    if (n.type == Number::Type::unsigned_integer) {
        if (n.unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            throw_invalid_integer(n, integer_name<Int>());
        }
        out = static_cast<Int>(n.unsigned_value);
    } else if (n.type == Number::Type::signed_integer) {
        if constexpr (std::is_unsigned_v<Int>) {
            throw_invalid_integer(n, integer_name<Int>());
        } else {
            if (n.signed_value < std::numeric_limits<Int>::min()) throw_invalid_integer(n, integer_name<Int>());
            out = static_cast<Int>(n.signed_value);
        }
    } else {
        throw_invalid_type(n, integer_name<Int>());
    }
}

// A record's members in document order: declared keys are read into their
// fields, a declared key given twice fails, every other key is skipped unread.
template <class T>
void read_record(Reader& reader, T& out) {
    if (reader.peek() != Kind::object) throw_unexpected(reader, "struct " + std::string(Record<T>::name));
    constexpr auto& fields = Record<T>::fields;
    constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
    bool seen[count > 0 ? count : 1] = {};

    reader.begin_object();
    std::string key;
    while (reader.next_key(key)) {
        bool declared = false;
        std::size_t index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if (!declared && f.key == key) {
                            declared = true;
                            if (seen[index]) throw ReadError{"duplicate field `" + key + "`"};
                            read_into(reader, out.*(f.member));
                            seen[index] = true;
                        }
                        ++index;
                    }(),
                    ...);
            },
            fields);
        if (!declared) reader.skip_value();
    }

    std::size_t index = 0;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    using Member = std::remove_cvref_t<decltype(out.*(f.member))>;
                    if (!seen[index] && !is_optional<Member>::value && f.presence == Presence::required) {
                        throw ReadError{"missing field `" + std::string(f.key) + "`"};
                    }
                    ++index;
                }(),
                ...);
        },
        fields);
}

template <class T>
void read_into(Reader& reader, T& out) {
    if constexpr (std::is_same_v<T, Value>) {
        out = reader.read_untyped<Value>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (reader.peek() != Kind::string) throw_unexpected(reader, "a string");
        reader.read_string(out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (reader.peek() != Kind::boolean) throw_unexpected(reader, "a boolean");
        out = reader.read_bool();
    } else if constexpr (std::is_integral_v<T>) {
        read_integer(reader, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (reader.peek() != Kind::number) throw_unexpected(reader, "f64");
        const Number n = reader.read_number();
        out = n.type == Number::Type::floating         ? static_cast<T>(n.floating_value)
              : n.type == Number::Type::signed_integer ? static_cast<T>(n.signed_value)
                                                        : static_cast<T>(n.unsigned_value);
    } else if constexpr (is_optional<T>::value) {
        if (reader.peek() == Kind::null) {
            reader.read_null();
            out.reset();
        } else {
            typename T::value_type inner{};
            read_into(reader, inner);
            out = std::move(inner);
        }
    } else if constexpr (is_vector<T>::value) {
        if (reader.peek() != Kind::array) throw_unexpected(reader, "a sequence");
        out.clear();
        reader.begin_array();
        while (reader.next_element()) {
            typename T::value_type item{};
            read_into(reader, item);
            out.push_back(std::move(item));
        }
    } else {
        static_assert(is_record<T>::value, "type has no JSON record declaration");
        read_record(reader, out);
    }
}

// Reads a record (or any supported value) straight from the text of one JSON
// document; only whitespace may follow it.
template <class T>
Result<T> read_text(std::string_view text) {
    try {
        Reader reader(text);
        T out{};
        read_into(reader, out);
        reader.finish();
        return out;
    } catch (const ReadError& e) {
        return fail(e.message);
    }
}

// Reads a record from a value parsed earlier (a command's arguments): its text
// is read again, so there is one reading of records, and a value parsed by
// `parse` is never deep enough to make that costly.
template <class T>
Result<T> read(const Value& value);

// Parses one JSON document as an untyped value; a key given twice in one
// object keeps the later value.
Result<Value> parse(std::string_view text);
// The same with every object's keys in ascending order.
Result<SortedObject> parse_sorted(std::string_view text);

template <class T>
Value write(const T& value) {
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, SortedObject>) {
        return Value::parse(value.dump());
    } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
        return Value(value);
    } else if constexpr (is_optional<T>::value) {
        return value ? write(*value) : Value(nullptr);
    } else if constexpr (is_vector<T>::value) {
        Value array = Value::array();
        for (const auto& item : value) array.push_back(write(item));
        return array;
    } else {
        static_assert(is_record<T>::value, "type has no JSON record declaration");
        Value object = Value::object();
        std::apply([&](const auto&... f) { ((object[std::string(f.key)] = write(value.*(f.member))), ...); },
                   Record<T>::fields);
        return object;
    }
}

// Compact JSON text; text that is not valid UTF-8 is written with replacement characters.
std::string to_text(const Value& value);
std::string to_text(const SortedObject& value);

template <class T>
std::string write_text(const T& value) {
    return to_text(write(value));
}

template <class T>
Result<T> read(const Value& value) {
    return read_text<T>(to_text(value));
}

}  // namespace kestrovane::json
