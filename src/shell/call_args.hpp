// Reading the arguments of a facility call: one JSON object with camelCase
// keys. Every reader names the call and the key in its error text, so a page
// developer sees at once what to change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane::shell {

class CallArgs {
public:
    // `args` that are not an object read as an empty one.
    CallArgs(std::string_view call, const json::Value& args);

    // The value under `key`, or null when it is missing or null.
    const json::Value* find(std::string_view key) const;

    Result<std::string> text(std::string_view key) const;
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    Result<bool> flag(std::string_view key) const;
    Result<bool> flag_or(std::string_view key, bool otherwise) const;
    Result<std::int64_t> integer(std::string_view key) const;
    Result<double> number(std::string_view key) const;
    Result<std::vector<std::string>> texts(std::string_view key) const;
    // An array of numbers from 0 to 255.
    Result<std::vector<unsigned char>> bytes(std::string_view key) const;
    // A resource id: a whole number above zero.
    Result<std::uint32_t> id(std::string_view key) const;
    Result<std::optional<std::uint32_t>> optional_id(std::string_view key) const;
    Result<std::vector<std::uint32_t>> ids(std::string_view key) const;

    // "{call}: `{key}` {what}"
    Failure wrong(std::string_view key, std::string_view what) const;

private:
    std::string call_;
    const json::Value* args_;
};

// The answer of an operation that means something only on another desktop:
// {"ignored": true, "reason": reason}.
json::Value ignored(std::string reason);

}  // namespace kestrovane::shell
