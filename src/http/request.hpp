// One HTTP exchange as the commands see it: a request they build, and the
// answer with its status and body.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane::http {

enum class Method { get, post };

struct Header {
    std::string name;
    std::string value;
};

struct Body {
    std::string content_type;
    std::string bytes;
};

// Far above any real service answer.
inline constexpr std::size_t answer_size_limit = 64 * 1024 * 1024;
// Far above any real mod file; a broken or hostile server that sends without
// end is stopped here.
inline constexpr std::size_t download_size_limit = 1024 * 1024 * 1024;

// Where a streamed body goes as it arrives, piece by piece, on the client's
// network thread, so that its size never matters to memory. A failed write
// ends the transfer, and its text becomes the body's error.
class BodySink {
public:
    virtual ~BodySink() = default;
    virtual Result<void> write(std::string_view bytes) = 0;
};

struct Request {
    Method method = Method::get;
    std::string url;              // absolute http or https address, parsed by the client
    std::vector<Header> headers;  // sent as given, after the client's own (none)
    std::optional<Body> body;
    // The most body bytes taken from one answer; past it the body counts as
    // unreadable, with a text naming the host. None takes any size.
    std::optional<std::size_t> body_limit = answer_size_limit;
    // When false, an answer outside 200 to 299 ends the transfer as soon as
    // its status is known: its body is neither waited for nor kept.
    bool read_failure_body = true;
    // When set, the final answer's body goes here instead of into
    // Response::body; the caller keeps its own reference to finish it.
    std::shared_ptr<BodySink> sink{};
};

// A JSON body, written compactly, with Content-Type application/json.
Body json_body(const json::Value& value);
Body json_body(const json::SortedObject& value);
// A form body, with Content-Type application/x-www-form-urlencoded.
Body form_body(const std::vector<std::pair<std::string, std::string>>& fields);

struct Response {
    long status = 0;           // of the final answer, after redirects
    std::string host;          // that answer's host, for error texts
    std::string content_type;  // as declared, or empty
    std::string body;          // the bytes received, unless they went to the request's sink
    // Set when the status arrived but the body did not arrive whole (the
    // connection broke or the time-out struck while reading it).
    std::optional<std::string> body_error;

    bool success() const { return status >= 200 && status <= 299; }

    // The whole body, or the reason it could not be read.
    Result<std::string_view> bytes() const;
    // The body decoded by its declared charset (UTF-8 when none or unknown);
    // undecodable bytes become U+FFFD.
    Result<std::string> text() const;
    // The body as one untyped JSON document.
    Result<json::Value> json() const;

    // The body read straight from its text as a JSON record (or list of records).
    template <class T>
    Result<T> json_as() const {
        auto raw = bytes();
        if (!raw) return raw.failure();
        auto record = json::read_text<T>(*raw);
        if (!record) return decoding_failure(record.error());
        return record;
    }

    Failure decoding_failure(std::string_view reason) const;
};

}  // namespace kestrovane::http
