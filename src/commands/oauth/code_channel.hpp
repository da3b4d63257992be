// The one-shot channel that carries the authorization code from the sign-in
// window's navigation callback (on the event-loop thread) to the waiting
// sign-in task (on the runtime's workers).
//
// The channel holds one message, and the first one put in wins: the code, the
// news that the sending end went away unsent, or the receiver's own time-out.
// So a code that arrives as the wait runs out is either the answer or dropped,
// never both, and no outcome depends on whether the receiver had started
// waiting yet.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/experimental/concurrent_channel.hpp>

#include "core/runtime.hpp"

namespace kestrovane {

using CodeChannel = asio::experimental::concurrent_channel<void(asio::error_code, std::string)>;

class CodeSender {
public:
    explicit CodeSender(std::weak_ptr<CodeChannel> channel) : channel_(std::move(channel)) {}
    CodeSender(CodeSender&& other) noexcept = default;
    CodeSender& operator=(CodeSender&& other) noexcept;
    CodeSender(const CodeSender&) = delete;
    CodeSender& operator=(const CodeSender&) = delete;
    // Dropped without sending: the receiver learns that the channel closed.
    ~CodeSender();

    // Sends the code and uses the sender up. A receiver that is gone, or that
    // has already timed out, ignores it.
    void send(std::string code) &&;

private:
    void close();
    std::weak_ptr<CodeChannel> channel_;
};

struct CodeWait {
    enum class Outcome { code, closed, timed_out };
    Outcome outcome;
    std::string code;  // with Outcome::code
};

class CodeReceiver {
public:
    explicit CodeReceiver(std::shared_ptr<CodeChannel> channel) : channel_(std::move(channel)) {}

    // Waits at most `limit` for the one message; suspends the task, holds no
    // thread.
    Task<CodeWait> receive(std::chrono::milliseconds limit);

private:
    std::shared_ptr<CodeChannel> channel_;
};

// The two ends; the receiver owns the channel, the sender only reaches it
// while the receiver exists.
std::pair<CodeSender, CodeReceiver> make_code_channel(const asio::any_io_executor& executor);

}  // namespace kestrovane
