/*
 * Holds the non-template side of records: parsing whole documents into nlohmann values, writing
 * them back as compact text, and building the texts of the errors that the record readers throw.
 * The error helpers throw ReadError directly, so unlike the reader's own faults their messages
 * carry no line and column. Numbers from the reader become nlohmann values through number_value,
 * so that describe_unexpected is the one place that describes a value that does not fit.
 */
#include "json/record.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace kestrovane::json {

namespace {

// Escapes a text the way a debug rendering would: quoted, with control
// characters, quotes and backslashes escaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u{%x}", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string float_text(double d) {
    // Whole finite values below 1e16 in magnitude keep a ".0", so 3.0 reads "3.0" and -0.0 reads
    // "0.0". Other values get 17 significant digits, so 0.1 reads 0.10000000000000001 and 1e20
    // reads 1e+20.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e16) {
        std::ostringstream s;
        s.precision(17);
        s << static_cast<long long>(d) << ".0";
        return s.str();
    }
    std::ostringstream s;
    s.precision(17);
    s << d;
    return s.str();
}

Value number_value(const Number& n) {
    switch (n.type) {
    case Number::Type::unsigned_integer: return Value(n.unsigned_value);
    case Number::Type::signed_integer: return Value(n.signed_value);
    case Number::Type::floating: break;
    }
    return Value(n.floating_value);
}

template <class Json>
Result<Json> parse_untyped(std::string_view text) {
    // Any reader fault, including trailing text found by finish, becomes a failed Result carrying
    // its message.
    try {
        Reader reader(text);
        Json value = reader.read_untyped<Json>();
        reader.finish();
        return value;
    } catch (const ReadError& e) {
        return fail(e.message);
    }
}

}  // namespace

std::string describe_unexpected(const Value& value) {
    switch (value.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Value::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Value::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Value::value_t::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
    case Value::value_t::string: return "string " + quoted(value.get_ref<const std::string&>());
    case Value::value_t::array: return "sequence";
    case Value::value_t::object: return "map";
    default: return "value";
    }
}

// A floating point value where an integer is wanted is the wrong kind and is reported as an
// invalid type. throw_invalid_integer reports an integer outside the field's range as an invalid
// value.
void throw_invalid_type(const Number& number, std::string_view expected) {
    throw ReadError{"invalid type: " + describe_unexpected(number_value(number)) + ", expected " +
                    std::string(expected)};
}

void throw_invalid_integer(const Number& number, std::string_view expected) {
    throw ReadError{"invalid value: " + describe_unexpected(number_value(number)) + ", expected " +
                    std::string(expected)};
}

void throw_unexpected(Reader& reader, std::string_view expected) {
    // Containers are named by their kind alone; a scalar is read to be shown.
    std::string met;
    // peek throws when no value starts here. A scalar is consumed so it can be described; a
    // container is not read at all.
    switch (reader.peek()) {
    case Kind::object: met = "map"; break;
    case Kind::array: met = "sequence"; break;
    case Kind::string: {
        std::string text;
        reader.read_string(text);
        met = describe_unexpected(Value(std::move(text)));
        break;
    }
    case Kind::number: met = describe_unexpected(number_value(reader.read_number())); break;
    case Kind::boolean: met = describe_unexpected(Value(reader.read_bool())); break;
    case Kind::null:
        reader.read_null();
        met = "null";
        break;
    }
    throw ReadError{"invalid type: " + met + ", expected " + std::string(expected)};
}

Result<Value> parse(std::string_view text) { return parse_untyped<Value>(text); }

Result<SortedObject> parse_sorted(std::string_view text) { return parse_untyped<SortedObject>(text); }

std::string to_text(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

// Keys come out ascending because this type's objects are ordered by key, while Value keeps the
// order in which keys were inserted.
std::string to_text(const SortedObject& value) {
    return value.dump(-1, ' ', false, SortedObject::error_handler_t::replace);
}

}  // namespace kestrovane::json
