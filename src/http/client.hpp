// The one shared HTTP client: built once at start-up and lent to every command
// that reaches a web service. Safe for any number of concurrent requests.
#pragma once

#include <chrono>
#include <memory>

#include "lib/result.hpp"

namespace kestrovane::http {

struct ClientOptions {
    // From connecting until the whole body has been read.
    std::chrono::milliseconds request_timeout{std::chrono::seconds(10)};
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(5)};
};

class Client {
public:
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const ClientOptions& options() const { return options_; }

    struct Shared;  // the libcurl share handle: connections, DNS answers, TLS sessions
    Shared& shared() { return *shared_; }

private:
    ClientOptions options_;
    std::unique_ptr<Shared> shared_;
};

// Fails with the client library's own text when it cannot be set up.
Result<std::shared_ptr<Client>> make_client(ClientOptions options = {});

}  // namespace kestrovane::http
