// Reading a command's JSON arguments: one rule for every command and key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"
#include "lib/result.hpp"

namespace kestrovane {

struct Arguments {
    std::string_view command;
    const json::Value& object;
    bool bytes_payload = false;

    // A key that must be present with a JSON string (the empty string included).
    Result<std::string> required_text(std::string_view key) const;
    // A missing key or null gives none; a string gives that text.
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
};

}  // namespace kestrovane
