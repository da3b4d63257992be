/*
 * Reads typed values out of a call's JSON argument object, each reader returning a Result whose
 * failure text comes from wrong and names the call and the key. Every reader starts with find,
 * which treats a missing key and a null value alike. The optional_ readers and flag_or turn that
 * case into an empty value or a default before they hand over to the strict reader. The numeric
 * readers share whole_number and as_id, which accept integer JSON numbers and floats with no
 * fractional part.
 */
#include "shell/call_args.hpp"

#include <cmath>
#include <limits>

namespace kestrovane::shell {

namespace {

// Function-local static, so that a non-object argument can still be replaced by a value that
// outlives every CallArgs.
const json::Value& empty_object() {
    static const json::Value empty = json::Value::object();
    return empty;
}

// Integer JSON numbers always pass. A float passes only when it is finite and equal to its floor,
// so 3.0 passes while 3.5, NaN and infinity fail. Strings, booleans and all other kinds fail.
bool whole_number(const json::Value& value) {
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    const double number = value.get<double>();
    return std::isfinite(number) && std::floor(number) == number;
}

std::optional<std::uint32_t> as_id(const json::Value& value) {
    if (!whole_number(value)) return std::nullopt;
    const double number = value.get<double>();
    // Only 1 to 4294967295 pass: 0, negative values and 4294967296 give no id.
    if (number < 1 || number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

}  // namespace

// args_ keeps a pointer to the caller's object, so `args` must outlive this CallArgs.
CallArgs::CallArgs(std::string_view call, const json::Value& args)
    : call_(call), args_(args.is_object() ? &args : &empty_object()) {}

const json::Value* CallArgs::find(std::string_view key) const {
    auto it = args_->find(key);
    // A key holding null counts as missing, so {"title": null} reads like an absent key in every
    // reader.
    if (it == args_->end() || it->is_null()) return nullptr;
    return &*it;
}

Failure CallArgs::wrong(std::string_view key, std::string_view what) const {
    // For example, call "window.setTitle", key "title" and what "must be a text" give
    // "window.setTitle: `title` must be a text".
    return fail(call_ + ": `" + std::string(key) + "` " + std::string(what));
}

Result<std::string> CallArgs::text(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    if (!value->is_string()) return wrong(key, "must be a text");
    return value->get<std::string>();
}

Result<std::optional<std::string>> CallArgs::optional_text(std::string_view key) const {
    // Absence is checked first, so a missing key gives an empty optional, while a present value of
    // the wrong type still fails through text.
    if (find(key) == nullptr) return std::optional<std::string>();
    auto value = text(key);
    if (!value) return value.failure();
    return std::optional<std::string>(std::move(*value));
}

Result<bool> CallArgs::flag(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    if (!value->is_boolean()) return wrong(key, "must be true or false");
    return value->get<bool>();
}

Result<bool> CallArgs::flag_or(std::string_view key, bool otherwise) const {
    // The default applies only when the key is missing or null; a present non-boolean value such
    // as "yes" still fails.
    return find(key) == nullptr ? Result<bool>(otherwise) : flag(key);
}

Result<std::int64_t> CallArgs::integer(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    // A fractional value such as 1.5 fails, and so does any magnitude above 9007199254740991; 2.0
    // reads as 2.
    if (!whole_number(*value) || std::fabs(value->get<double>()) > 9007199254740991.0) {
        return wrong(key, "must be a whole number");
    }
    return static_cast<std::int64_t>(value->get<double>());
}

Result<double> CallArgs::number(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    // Any JSON number passes, fractional or not, and is converted to double.
    if (!value->is_number()) return wrong(key, "must be a number");
    return value->get<double>();
}

Result<std::vector<std::string>> CallArgs::texts(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    if (!value->is_array()) return wrong(key, "must be a list of texts");
    std::vector<std::string> texts;
    // A single non-text element fails the whole list; an empty array yields an empty vector.
    for (const auto& item : *value) {
        if (!item.is_string()) return wrong(key, "must be a list of texts");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

Result<std::vector<unsigned char>> CallArgs::bytes(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    if (!value->is_array()) return wrong(key, "must be a list of bytes (whole numbers from 0 to 255)");
    std::vector<unsigned char> bytes;
    bytes.reserve(value->size());
    for (const auto& item : *value) {
        // For example, [0, 255, 12.0] gives the bytes 0, 255 and 12, while an element of 256, -1,
        // 1.5 or "a" fails the whole list.
        if (!whole_number(item) || item.get<double>() < 0 || item.get<double>() > 255) {
            return wrong(key, "must be a list of bytes (whole numbers from 0 to 255)");
        }
        bytes.push_back(static_cast<unsigned char>(item.get<double>()));
    }
    return bytes;
}

Result<std::uint32_t> CallArgs::id(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    auto id = as_id(*value);
    // 0, 2.5 or any value that is not a number gives this failure.
    if (!id) return wrong(key, "must be a resource id");
    return *id;
}

Result<std::optional<std::uint32_t>> CallArgs::optional_id(std::string_view key) const {
    // As with optional_text, only absence gives an empty optional; a present but invalid id fails.
    if (find(key) == nullptr) return std::optional<std::uint32_t>();
    auto value = id(key);
    if (!value) return value.failure();
    return std::optional<std::uint32_t>(*value);
}

Result<std::vector<std::uint32_t>> CallArgs::ids(std::string_view key) const {
    const json::Value* value = find(key);
    if (value == nullptr) return wrong(key, "is missing");
    if (!value->is_array()) return wrong(key, "must be a list of resource ids");
    std::vector<std::uint32_t> ids;
    // The first invalid element fails the whole list. Duplicates are kept in their order, and an
    // empty array yields no ids.
    for (const auto& item : *value) {
        auto id = as_id(item);
        if (!id) return wrong(key, "must be a list of resource ids");
        ids.push_back(*id);
    }
    return ids;
}

json::Value ignored(std::string reason) { return json::Value{{"ignored", true}, {"reason", std::move(reason)}}; }

}  // namespace kestrovane::shell
