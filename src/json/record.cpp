#include "json/record.hpp"

#include <cmath>
#include <algorithm>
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

struct DuplicateKey {
    std::string key;
};

std::string strip_exception_tag(const std::string& what) {
    // nlohmann prefixes its messages with "[json.exception.name.id] ".
    if (!what.empty() && what.front() == '[') {
        auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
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

void throw_invalid_type(const Value& value, std::string_view expected) {
    throw ReadError{"invalid type: " + describe_unexpected(value) + ", expected " + std::string(expected)};
}

void throw_invalid_integer(const Value& value, std::string_view expected) {
    throw ReadError{"invalid value: " + describe_unexpected(value) + ", expected " + std::string(expected)};
}

Result<Value> parse(std::string_view text) {
    // The keys of every open object, innermost last, in one flat list; objects
    // are small, so a linear look through the innermost one beats a set.
    std::vector<std::string> keys;
    std::vector<std::size_t> object_starts;
    auto callback = [&](int, Value::parse_event_t event, Value& parsed) {
        switch (event) {
        case Value::parse_event_t::object_start: object_starts.push_back(keys.size()); break;
        case Value::parse_event_t::object_end:
            if (!object_starts.empty()) {
                keys.resize(object_starts.back());
                object_starts.pop_back();
            }
            break;
        case Value::parse_event_t::key: {
            const auto& key = parsed.get_ref<const std::string&>();
            auto first = keys.begin() + static_cast<std::ptrdiff_t>(object_starts.empty() ? 0 : object_starts.back());
            if (std::find(first, keys.end(), key) != keys.end()) throw DuplicateKey{key};
            keys.push_back(key);
            break;
        }
        default: break;
        }
        return true;
    };
    try {
        return Value::parse(text.begin(), text.end(), callback);
    } catch (const DuplicateKey& d) {
        return fail("duplicate field `" + d.key + "`");
    } catch (const Value::exception& e) {
        return fail(strip_exception_tag(e.what()));
    }
}

std::string to_text(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string to_text(const SortedObject& value) {
    return value.dump(-1, ' ', false, SortedObject::error_handler_t::replace);
}

}  // namespace kestrovane::json
