// One request on its libcurl easy handle: built on the caller's thread, run
// on the network thread, and turned into a Response or our own error text.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "http/client.hpp"
#include "http/request.hpp"
#include "http/shared_handle.hpp"

namespace kestrovane::http {

struct Transfer {
    Transfer() = default;
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    Client::Shared* shared = nullptr;  // where the easy handle goes back to
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string request_body;
    std::string host;  // of the address first requested
    ClientOptions options;
    std::optional<std::size_t> body_limit;
    bool read_failure_body = true;
    std::shared_ptr<BodySink> sink;

    // The answer being received. A redirect's own answer is discarded when
    // the next one starts.
    std::string received;
    std::size_t received_size = 0;  // of the latest answer's body, wherever it went
    std::string location;     // of the latest answer, for the text of a refused redirect
    std::string answer_host;  // where the latest answer came from
    bool final_headers = false;  // the headers of an answer that is not followed further
    // Why the transfer was ended early on purpose.
    bool over_limit = false;
    bool failure_body_skipped = false;
    std::optional<std::string> sink_error;

    char error[CURL_ERROR_SIZE] = {};
    std::unique_ptr<Completion> done;
};

// Sets up the easy handle for `request`; refuses an address or header the
// client will not send.
Result<std::unique_ptr<Transfer>> prepare_transfer(Request request, const ClientOptions& options,
                                                   Client::Shared& shared);

// The answer of a finished transfer, or what went wrong, naming the host.
Result<Response> finish_transfer(Transfer& transfer, CURLcode code);

}  // namespace kestrovane::http
