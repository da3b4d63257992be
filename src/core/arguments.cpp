/*
 * Implements the two readers behind Arguments::read and gives every rejection one shape: "invalid
 * args `key` for command `name`: reason".
 */
#include "core/arguments.hpp"

namespace kestrovane {

namespace {

Failure rejection(std::string_view command, std::string_view key, const std::string& reason) {
    return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + reason);
}

// For command install and key url the full text reads: invalid args `url` for command `install`:
// command install expected a value for key url but the IPC call used a bytes payload.
Failure bytes_rejection(std::string_view command, std::string_view key) {
    return rejection(command, key,
                     "command " + std::string(command) + " expected a value for key " + std::string(key) +
                         " but the IPC call used a bytes payload");
}

// An argument object that is not a JSON object holds no keys.
const json::Value* find(const json::Value& object, std::string_view key) {
    // So when the arguments are an array or a string, a required key is reported as missing and an
    // optional key reads as none.
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

Result<std::string> Arguments::required_text(std::string_view key) const {
    // A bytes payload is rejected before any lookup, so every key of that call fails the same way.
    if (bytes_payload) return bytes_rejection(command, key);
    const json::Value* value = find(object, key);
    if (value == nullptr) {
        return rejection(command, key,
                         "command " + std::string(command) + " missing required key " + std::string(key));
    }
    auto text = json::read<std::string>(*value);
    // A value json::read will not give as a string is rejected, with json::read's error text as
    // the reason.
    if (!text) return rejection(command, key, text.error());
    return text;
}

Result<std::optional<std::string>> Arguments::optional_text(std::string_view key) const {
    if (bytes_payload) return bytes_rejection(command, key);
    const json::Value* value = find(object, key);
    // An absent key gives none without calling the reader; a key present with null is left to
    // json::read.
    if (value == nullptr) return std::optional<std::string>{};
    auto text = json::read<std::optional<std::string>>(*value);
    if (!text) return rejection(command, key, text.error());
    return text;
}

}  // namespace kestrovane
