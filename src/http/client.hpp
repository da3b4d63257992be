// The one shared HTTP client: built once at start-up and lent to every command
// that reaches a web service. Safe for any number of concurrent requests.
//
// Transfers run on the client's own network thread (one libcurl multi handle
// driving all of them), so a request that waits on a slow server holds no
// worker or blocking-pool thread; the awaiting task resumes on its own
// executor when the answer is complete. Connections, DNS answers and TLS
// sessions are kept and reused across requests.
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include <asio/async_result.hpp>
#include <asio/associated_executor.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "base/result.hpp"
#include "core/runtime.hpp"
#include "http/request.hpp"

namespace kestrovane::http {

struct ClientOptions {
    // From connecting until the whole body has been read.
    std::chrono::milliseconds request_timeout{std::chrono::seconds(10)};
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(5)};
    // Redirects followed before the request fails.
    long max_redirects = 10;
    // Open connections kept for reuse once their transfers are done.
    long max_idle_connections = 64;
};

// What a finished transfer hands its answer to.
class Completion {
public:
    virtual ~Completion() = default;
    virtual void complete(Result<Response> result) = 0;
};

class Client {
public:
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const ClientOptions& options() const { return options_; }

    // Sends the request and follows redirects (http and https only). Fails
    // with a text naming the host and what went wrong when no status
    // arrived; any status, 4xx and 5xx included, is an answer.
    Task<Result<Response>> send(Request request) {
        return asio::async_initiate<const asio::use_awaitable_t<>, void(Result<Response>)>(
            [this](auto handler, Request request) {
                start(std::move(request), std::make_unique<HandlerCompletion<decltype(handler)>>(std::move(handler)));
            },
            asio::use_awaitable, std::move(request));
    }

    // Hands the request to the network thread; `done` is completed exactly
    // once, on that thread or (for a request refused at once) on this one.
    void start(Request request, std::unique_ptr<Completion> done);

    struct Shared;  // the libcurl share handle: connections, DNS answers, TLS sessions
    Shared& shared() { return *shared_; }

private:
    template <class Handler>
    class HandlerCompletion final : public Completion {
    public:
        explicit HandlerCompletion(Handler handler) : handler_(std::move(handler)) {}
        void complete(Result<Response> result) override {
            auto executor = asio::get_associated_executor(handler_);
            asio::post(executor, [handler = std::move(handler_), result = std::move(result)]() mutable {
                std::move(handler)(std::move(result));
            });
        }

    private:
        Handler handler_;
    };

    struct Network;  // the multi handle, its thread and the queue of new transfers

    ClientOptions options_;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<Network> network_;
};

// Fails with the client library's own text when it cannot be set up.
Result<std::shared_ptr<Client>> make_client(ClientOptions options = {});

}  // namespace kestrovane::http
