/*
 * Runs one request on a libcurl easy handle. prepare_transfer checks the headers, borrows an easy
 * handle from Client::Shared and points both libcurl callbacks at the Transfer. While the request
 * runs, on_header and on_body record which answer is final, what has arrived and why the transfer
 * was stopped early. finish_transfer then builds the Response or, through failure_text, a message
 * that names the host but never the path. The callbacks hold a raw pointer to the Transfer, so it
 * must outlive the run; its destructor hands the easy handle back to the pool.
 */
#include "http/transfer.hpp"

#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "http/url.hpp"

namespace kestrovane::http {

namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Copies libcurl's string, which belongs to the handle, and turns a null answer into "".
std::string info_text(CURL* easy, CURLINFO info) {
    char* text = nullptr;
    curl_easy_getinfo(easy, info, &text);
    return text != nullptr ? text : "";
}

// An unannounced length arrives as -1 and never exceeds a limit. Without a limit, this is false
// for every size.
bool exceeds_limit(const Transfer& transfer, curl_off_t size) {
    return transfer.body_limit && size > static_cast<curl_off_t>(*transfer.body_limit);
}

// Returning less than was handed over ends the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Only the final answer's body counts; a redirect's own is passed over.
    if (!transfer->final_headers) return n;
    // Checked before appending, so the kept bytes never pass the limit. Returning 0 makes libcurl
    // end the transfer with CURLE_WRITE_ERROR, and failure_text reads over_limit to explain it.
    if (exceeds_limit(*transfer, static_cast<curl_off_t>(transfer->received_size + n))) {
        transfer->over_limit = true;
        return 0;
    }
    transfer->received_size += n;
    if (!transfer->sink) {
        transfer->received.append(data, n);
        return n;
    }
    auto written = transfer->sink->write(std::string_view(data, n));
    if (written) return n;
    // Kept so that failure_text can return the sink's own text unchanged.
    transfer->sink_error = written.error();
    return 0;
}

// Tells the final answer's headers from those of redirects and interim answers.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // Each status line starts a new answer (interim, redirect or final), so the previous answer's
    // body, size, Location and finality are dropped.
    if (line.starts_with("HTTP/")) {
        transfer->received.clear();
        transfer->received_size = 0;
        transfer->location.clear();
        transfer->final_headers = false;
        // While following, the effective address moves on to the next
        // request before a refused redirect is reported.
        transfer->answer_host = host_of(info_text(transfer->easy, CURLINFO_EFFECTIVE_URL));
    } else if (starts_with_nocase(line, "location:")) {
        std::string_view value = line.substr(9);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
            value.remove_suffix(1);
        }
        transfer->location = value;
    } else if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        bool interim = status >= 100 && status < 200;
        // A 3xx without a Location is not followed and counts as final.
        bool redirect = status >= 300 && status < 400 && !transfer->location.empty();
        transfer->final_headers = !interim && !redirect;
        bool success = status >= 200 && status <= 299;
        // Returning 0 aborts the transfer. Because final_headers is already set and a status
        // exists, finish_transfer still returns the Response, with body_error explaining that its
        // body was not read.
        if (transfer->final_headers && !success && !transfer->read_failure_body) {
            transfer->failure_body_skipped = true;
            return 0;
        }
        // A body announced larger than the limit is not begun.
        curl_off_t declared = -1;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (transfer->final_headers && exceeds_limit(*transfer, declared)) {
            transfer->over_limit = true;
            return 0;
        }
    }
    return size * count;
}

// A CR, LF or NUL would split a header line or cut it short.
bool is_header_safe(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// For example, 5000 ms gives "5 s" and 2500 ms gives "2.5 s".
std::string seconds_text(std::chrono::milliseconds ms) {
    char buffer[32];
    if (ms.count() % 1000 == 0) {
        std::snprintf(buffer, sizeof buffer, "%lld s", static_cast<long long>(ms.count() / 1000));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(ms.count()) / 1000.0);
    }
    return buffer;
}

// For example, 64 MiB gives "64 MiB", 1 GiB gives "1 GiB" and 1500 gives "1500 bytes".
std::string size_text(std::size_t bytes) {
    constexpr std::size_t mib = 1024 * 1024;
    constexpr std::size_t gib = 1024 * mib;
    if (bytes >= gib && bytes % gib == 0) return std::to_string(bytes / gib) + " GiB";
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// An errno of 0 means the system gave no reason, so the fallback text is used.
std::string os_reason(CURL* easy, const char* fallback) {
    long os_errno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
    if (os_errno == 0) return fallback;
    return std::system_category().message(static_cast<int>(os_errno));
}

// The lower-cased scheme of an absolute address, or "".
std::string scheme_of(std::string_view url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = !scheme.empty() && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
        if (!letter && !other) return "";
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return "";
}

// Our own words for what went wrong; the host only, never the path or query.
std::string failure_text(Transfer& t, CURLcode code) {
    // The effective URL follows redirects, so this is the host of the latest request. The first
    // host is used when it is empty.
    std::string host = host_of(info_text(t.easy, CURLINFO_EFFECTIVE_URL));
    if (host.empty()) host = t.host;
    std::string redirect_scheme = t.location.empty() ? "" : scheme_of(t.location);
    // A libcurl built for http alone does not know a redirect's other scheme
    // and calls the address malformed; it is the same refusal.
    if (code == CURLE_URL_MALFORMAT && !redirect_scheme.empty() && redirect_scheme != "http" &&
        redirect_scheme != "https") {
        code = CURLE_UNSUPPORTED_PROTOCOL;
    }
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // The first address was checked before sending, so only a redirect
        // or an answer that is not HTTP gets here.
        if (t.location.empty()) return host + " did not answer in HTTP";
        std::string scheme = redirect_scheme;
        if (scheme.empty()) scheme = "non-http";
        // answer_host is the server that sent the redirect. `host` may already point at the
        // refused target.
        std::string from = t.answer_host.empty() ? host : t.answer_host;
        // For a Location starting "ftp:" this reads "... to an ftp: address: only http and https
        // are allowed".
        return "Refused the redirect from " + from + " to " + with_article(scheme) +
               ": address: only http and https are allowed";
    }
    case CURLE_TOO_MANY_REDIRECTS:
        return "Too many redirects from " + host + " (more than " + std::to_string(t.options.max_redirects) + ")";
    case CURLE_COULDNT_RESOLVE_HOST: return "Could not resolve the host " + host;
    case CURLE_COULDNT_RESOLVE_PROXY: return "Could not resolve the proxy for " + host;
    case CURLE_COULDNT_CONNECT: return "Could not connect to " + host + ": " + os_reason(t.easy, "connection failed");
    case CURLE_OPERATION_TIMEDOUT: {
        // A kept-alive connection reports no connect time, so ask whether the
        // request got under way at all.
        curl_off_t started = 0;
        curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &started);
        // A zero pre-transfer time means the request never got under way, so the connect time-out
        // is the one that struck.
        if (started == 0) return "Connecting to " + host + " timed out after " + seconds_text(t.options.connect_timeout);
        return "The request to " + host + " timed out after " + seconds_text(t.options.request_timeout);
    }
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return "The connection to " + host + " broke: " + os_reason(t.easy, "connection lost");
    // A write error means one of this file's callbacks returned 0, and the flags they set tell
    // which one did.
    case CURLE_WRITE_ERROR:
        if (t.sink_error) return *t.sink_error;
        // over_limit is only set when exceeds_limit found a limit, so body_limit holds a value
        // here.
        if (t.over_limit) return "The answer from " + host + " is larger than " + size_text(*t.body_limit);
        if (t.failure_body_skipped) return "The body of the failed answer from " + host + " was not read";
        return "The request to " + host + " failed: " + curl_easy_strerror(code);
    case CURLE_GOT_NOTHING: return host + " closed the connection without answering";
    case CURLE_PARTIAL_FILE: return "The answer from " + host + " ended before its declared length";
    case CURLE_WEIRD_SERVER_REPLY: return host + " did not answer in HTTP";
    case CURLE_URL_MALFORMAT: return "The address for " + host + " is not a valid URL";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        // libcurl's error buffer holds the TLS detail when it wrote one.
        return "The secure connection to " + host + " failed: " + (t.error[0] != '\0' ? t.error : curl_easy_strerror(code));
    default: return "The request to " + host + " failed: " + curl_easy_strerror(code);
    }
}

}  // namespace

// give_back resets the handle, which drops its reference to the header list, before that list is
// freed.
Transfer::~Transfer() {
    if (easy != nullptr) shared->give_back(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
}

Result<std::unique_ptr<Transfer>> prepare_transfer(Request request, const ClientOptions& options,
                                                   Client::Shared& shared) {
    // A first address that is not http or https is refused here, so later protocol refusals come
    // only from redirects or non-HTTP answers.
    auto address = parse_address(request.url);
    if (!address) return address.failure();

    auto t = std::make_unique<Transfer>();
    t->host = address->host;
    t->options = options;
    t->body_limit = request.body_limit;
    t->read_failure_body = request.read_failure_body;
    t->sink = std::move(request.sink);

    bool has_content_type = false;
    bool has_expect = false;
    bool has_accept = false;
    std::vector<std::string> lines;
    for (const Header& h : request.headers) {
        // An empty name, or one holding ':', a space, a tab, CR, LF or NUL, is refused rather than
        // sent.
        if (h.name.empty() || h.name.find_first_of(": \t") != std::string::npos || !is_header_safe(h.name) ||
            !is_header_safe(h.value)) {
            return fail("Refused to send a malformed header to " + t->host);
        }
        // Adding ':' makes the test match the whole name: "Content-Typex" does not count as
        // "content-type".
        has_content_type = has_content_type || starts_with_nocase(h.name + ":", "content-type:");
        has_expect = has_expect || starts_with_nocase(h.name + ":", "expect:");
        has_accept = has_accept || starts_with_nocase(h.name + ":", "accept:");
        // libcurl sends "Name;" as a header with an empty value ("Name:" would remove it).
        lines.push_back(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    }
    if (request.body) {
        if (!is_header_safe(request.body->content_type)) return fail("Refused to send a malformed header to " + t->host);
        // A Content-Type header given by the caller wins over the body's own.
        if (!has_content_type) lines.push_back("Content-Type: " + request.body->content_type);
        // The body moves into the Transfer because CURLOPT_POSTFIELDS keeps only a pointer to it,
        // and it must stay alive for the whole run.
        t->request_body = std::move(request.body->bytes);
    } else if (request.method == Method::post && !has_content_type) {
        lines.push_back("Content-Type:");  // libcurl would otherwise announce a form
    }
    // No "Expect: 100-continue" round trip before a body.
    if (request.method == Method::post && !has_expect) lines.push_back("Expect:");
    // Only the headers a request names: not libcurl's own "Accept: */*".
    if (!has_accept) lines.push_back("Accept:");

    t->shared = &shared;
    // Once the handle is taken, any early return hands it back through the destructor.
    t->easy = shared.take_easy();
    if (t->easy == nullptr) return fail("The request to " + t->host + " could not be set up");
    for (const std::string& line : lines) {
        // On failure, libcurl leaves the old list in place, and the destructor frees it.
        curl_slist* grown = curl_slist_append(t->headers, line.c_str());
        if (grown == nullptr) return fail("The request to " + t->host + " could not be set up");
        t->headers = grown;
    }

    CURL* e = t->easy;
    // The URL normalised by parse_address, not the caller's raw text.
    curl_easy_setopt(e, CURLOPT_URL, address->url.c_str());
    curl_easy_setopt(e, CURLOPT_SHARE, shared.handle);
    // libcurl then uses no signals, for time-outs among other things, which matters because the
    // transfer runs off the main thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.request_timeout.count()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    // The buffer lives in the Transfer, so it stays valid for as long as libcurl may write to it.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    // Both callbacks receive this Transfer as their user pointer.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (t->headers != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == Method::post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request_body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    return t;
}

Result<Response> finish_transfer(Transfer& t, CURLcode code) {
    Response response;
    // The status stays 0 when no answer arrived.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.host = host_of(info_text(t.easy, CURLINFO_EFFECTIVE_URL));
    if (response.host.empty()) response.host = t.host;
    if (code != CURLE_OK) {
        // With the final status and headers in hand, only the body is lost.
        if (!t.final_headers || response.status == 0) return fail(failure_text(t, code));
        response.body_error = failure_text(t, code);
    }
    response.content_type = info_text(t.easy, CURLINFO_CONTENT_TYPE);
    // Empty when the body went to a sink.
    response.body = std::move(t.received);
    return response;
}

}  // namespace kestrovane::http
