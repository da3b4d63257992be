/*
 * Implements both ends of the one-shot code channel. The sender keeps only a weak reference and
 * posts with try_send, so it never waits on the receiver. The receiver races its own timer against
 * that single message, and whichever reaches the one-slot buffer first is the outcome.
 */
#include "commands/oauth/code_channel.hpp"

#include <asio/error.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/channel_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace kestrovane {

CodeSender& CodeSender::operator=(CodeSender&& other) noexcept {
    if (this != &other) {
        // The channel this sender already reached is told it closed before the new one is taken
        // over, so replacing a sender never leaves its old receiver waiting for the time-out.
        close();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

CodeSender::~CodeSender() { close(); }

void CodeSender::close() {
    if (auto channel = channel_.lock()) channel->try_send(asio::experimental::error::channel_closed, std::string{});
    channel_.reset();
}

void CodeSender::send(std::string code) && {
    if (auto channel = channel_.lock()) channel->try_send(asio::error_code{}, std::move(code));
    channel_.reset();
}

Task<CodeWait> CodeReceiver::receive(std::chrono::milliseconds limit) {
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    timer.async_wait([channel = channel_](const asio::error_code& error) {
        // The time-out is just another message. If the code or the close already filled the one
        // slot, this try_send fails and is ignored.
        if (!error) channel->try_send(asio::error::timed_out, std::string{});
    });
    auto [error, code] = co_await channel_->async_receive(asio::experimental::as_tuple(asio::use_awaitable));
    // Cancelling runs the handler with operation_aborted, so no time-out message is sent after a
    // received one.
    timer.cancel();
    if (!error) co_return CodeWait{CodeWait::Outcome::code, std::move(code)};
    if (error == asio::error::timed_out) co_return CodeWait{CodeWait::Outcome::timed_out, {}};
    co_return CodeWait{CodeWait::Outcome::closed, {}};
}

std::pair<CodeSender, CodeReceiver> make_code_channel(const asio::any_io_executor& executor) {
    // Capacity 1 means the first try_send fills the buffer and every later one fails. This is how
    // the first message wins even when nobody is receiving yet.
    auto channel = std::make_shared<CodeChannel>(executor, 1);
    return {CodeSender(channel), CodeReceiver(channel)};
}

}  // namespace kestrovane
