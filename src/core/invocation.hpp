// One invocation of a program command, and the means to answer it exactly once.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "json/record.hpp"

namespace kestrovane {

// The answer as it travels back to the page: the JSON text of the value, or
// the JSON text of the error string.
struct Answer {
    bool ok = false;
    std::string json;
};

// Delivers one answer to wherever the caller waits (the window's main loop, or
// a test). Copies share one slot, so only the first answer is delivered.
class Responder {
public:
    using Sink = std::function<void(Answer)>;

    Responder() = default;
    explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    void resolve(const json::Value& value) const { deliver({true, json::to_text(value)}); }
    void reject(const std::string& text) const { deliver({false, json::to_text(json::Value(text))}); }
    void deliver(Answer answer) const {
        if (state_ && !state_->answered.exchange(true)) state_->sink(std::move(answer));
    }

private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        Sink sink;
        std::atomic<bool> answered{false};
    };
    std::shared_ptr<State> state_;
};

struct Invocation {
    std::string name;
    json::Value args = json::Value::object();
    // The page sent raw bytes instead of a JSON object.
    bool bytes_payload = false;
    Responder respond;
};

}  // namespace kestrovane
