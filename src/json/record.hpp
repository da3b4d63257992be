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
// Reading skips keys the record does not declare, fails on a missing required
// key, on a value of the wrong kind (naming records as "struct Name") and on an
// integer outside its field's range. std::optional fields are absent when the key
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

#include "lib/result.hpp"

namespace kestrovane::json {

// Parsed input keeps the document's key order, so errors are met in document order.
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

// The reader's failure, carried up to `read` and turned into its text there.
struct ReadError {
    std::string message;
};

// How a value that did not fit is described in an error ("integer `5`", "map").
std::string describe_unexpected(const Value& value);
[[noreturn]] void throw_invalid_type(const Value& value, std::string_view expected);
[[noreturn]] void throw_invalid_integer(const Value& value, std::string_view expected);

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
void read_into(const Value& value, T& out);

template <class Int>
void read_integer(const Value& value, Int& out) {
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            throw_invalid_integer(value, integer_name<Int>());
        }
        out = static_cast<Int>(n);
    } else if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<Int>) {
            if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<Int>::max()) {
                throw_invalid_integer(value, integer_name<Int>());
            }
        } else {
            if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
                throw_invalid_integer(value, integer_name<Int>());
            }
        }
        out = static_cast<Int>(n);
    } else {
        throw_invalid_type(value, integer_name<Int>());
    }
}

template <class T>
void read_record(const Value& value, T& out) {
    if (!value.is_object()) {
        throw_invalid_type(value, "struct " + std::string(Record<T>::name));
    }
    constexpr auto& fields = Record<T>::fields;
    constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
    bool seen[count > 0 ? count : 1] = {};

    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        std::size_t index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if (!seen[index] && f.key == key) {
                            read_into(it.value(), out.*(f.member));
                            seen[index] = true;
                        }
                        ++index;
                    }(),
                    ...);
            },
            fields);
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
void read_into(const Value& value, T& out) {
    if constexpr (std::is_same_v<T, Value>) {
        out = value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw_invalid_type(value, "a string");
        out = value.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw_invalid_type(value, "a boolean");
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        read_integer(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw_invalid_type(value, "f64");
        out = value.get<T>();
    } else if constexpr (is_optional<T>::value) {
        if (value.is_null()) {
            out.reset();
        } else {
            typename T::value_type inner{};
            read_into(value, inner);
            out = std::move(inner);
        }
    } else if constexpr (is_vector<T>::value) {
        if (!value.is_array()) throw_invalid_type(value, "a sequence");
        out.clear();
        out.reserve(value.size());
        for (const auto& element : value) {
            typename T::value_type item{};
            read_into(element, item);
            out.push_back(std::move(item));
        }
    } else {
        static_assert(is_record<T>::value, "type has no JSON record declaration");
        read_record(value, out);
    }
}

// Reads a record (or any supported value) from an already parsed document.
template <class T>
Result<T> read(const Value& value) {
    try {
        T out{};
        read_into(value, out);
        return out;
    } catch (const ReadError& e) {
        return fail(e.message);
    }
}

// Parses one JSON document; a key given twice in one object fails the parse
// with "duplicate field `key`".
Result<Value> parse(std::string_view text);

// Parses and reads in one step.
template <class T>
Result<T> read_text(std::string_view text) {
    auto value = parse(text);
    if (!value) return value.failure();
    return read<T>(*value);
}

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

}  // namespace kestrovane::json
