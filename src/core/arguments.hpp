// Reading a command's JSON arguments: one rule for every command and key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane {

struct RequiredText {
    std::string_view key;
    using type = std::string;
};
struct OptionalText {
    std::string_view key;
    using type = std::optional<std::string>;
};
constexpr RequiredText required(std::string_view key) { return {key}; }
constexpr OptionalText optional(std::string_view key) { return {key}; }

struct Arguments {
    std::string_view command;
    const json::Value& object;
    bool bytes_payload = false;

    // A key that must be present with a JSON string (the empty string included).
    Result<std::string> required_text(std::string_view key) const;
    // A missing key or null gives none; a string gives that text.
    Result<std::optional<std::string>> optional_text(std::string_view key) const;

    // Reads the listed keys in the order given; the first failure is the one
    // reported. `auto args = call.args.read(required("url"), optional("loader"));`
    template <class... Specs>
    Result<std::tuple<typename Specs::type...>> read(Specs... specs) const {
        std::tuple<std::optional<typename Specs::type>...> slots;
        std::optional<Failure> failure;
        auto read_into = [&](auto spec, auto& slot) {
            if (failure) return;
            auto value = read_one(spec);
            if (value) {
                slot = std::move(*value);
            } else {
                failure = value.failure();
            }
        };
        std::apply([&](auto&... slot) { (read_into(specs, slot), ...); }, slots);
        if (failure) return *failure;
        return std::apply([](auto&... slot) { return std::tuple<typename Specs::type...>{std::move(*slot)...}; },
                          slots);
    }

private:
    Result<std::string> read_one(RequiredText spec) const { return required_text(spec.key); }
    Result<std::optional<std::string>> read_one(OptionalText spec) const { return optional_text(spec.key); }
};

}  // namespace kestrovane
