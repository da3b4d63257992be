// Runs one invocation through the real router and waits for its answer.
#pragma once

#include <string>

#include "core/invocation.hpp"
#include "core/services.hpp"
#include "json/record.hpp"

namespace kestrovane::testing {

struct Outcome {
    bool ok = false;
    json::Value value;   // the resolved value, or the rejection text as a JSON string
    std::string text() const { return value.is_string() ? value.get<std::string>() : json::to_text(value); }
};

// A runtime and services as the shell would supply them; the HTTP client is
// left out unless a test hands one in (http::make_client()).
struct TestServices {
    explicit TestServices(std::shared_ptr<http::Client> http = nullptr);
    Runtime runtime;
    Services services;
};

Outcome invoke(Services& services, const std::string& command, json::Value args = json::Value::object(),
               bool bytes_payload = false);
Outcome invoke(const std::string& command, json::Value args = json::Value::object());

}  // namespace kestrovane::testing
