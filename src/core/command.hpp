// The shape every program command has in the router's table.
#pragma once

#include <span>
#include <string_view>

#include "base/result.hpp"
#include "core/arguments.hpp"
#include "core/runtime.hpp"
#include "core/services.hpp"
#include "json/record.hpp"

namespace kestrovane {

struct Call {
    Arguments args;
    Services& services;
};

enum class Runs { task, at_once };

struct Command {
    std::string_view name;
    Runs runs;
    // Exactly one of the two is set, matching `runs`.
    Task<Result<json::Value>> (*task)(Call) = nullptr;
    Result<json::Value> (*at_once)(Call) = nullptr;
};

// Turns a command's typed result into the JSON answer.
template <class T>
Result<json::Value> to_answer(Result<T> result) {
    if (!result) return result.failure();
    return json::write(*result);
}

inline Result<json::Value> to_answer(Result<void> result) {
    if (!result) return result.failure();
    return json::Value(nullptr);
}

}  // namespace kestrovane
