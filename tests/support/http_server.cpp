/*
 * Implements the loopback test servers. RecordingServer sends every GET, POST, PUT and DELETE to
 * one handler. That handler records the request and the client's port under a mutex, then runs the
 * newest route registered for that method and path, or answers 404. Reply-based routes are wrapped
 * into raw ones that copy status, headers and body onto the response. WatchedBody shares one State
 * between the handlers it builds and the test, so the test can release a held body and learn how
 * far serving got. The raw servers use the socket helpers to produce a full backlog, silence or a
 * reset.
 */
#include "support/http_server.hpp"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <chrono>
#include <stdexcept>

#include "support/generous_wait.hpp"
#include "support/temp_dir.hpp"

namespace kestrovane::testing {

namespace {

// Compares byte by byte through tolower, so "Content-Type" matches "content-type"; names of
// different lengths fail at once, and the cast to unsigned char keeps tolower defined for bytes
// above 127.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string local_base(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// Copies the parts a test checks; remote_port is kept apart from the headers because it is what
// tells connections apart.
RecordedRequest record(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.path = request.path;
    recorded.body = request.body;
    for (const auto& [name, value] : request.headers) {
        // The server adds these four itself.
        if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT") continue;
        recorded.headers.emplace_back(name, value);
    }
    recorded.remote_port = request.remote_port;
    return recorded;
}

}  // namespace

// Every value of a repeated header, in stored order; an empty vector when the header is absent.
std::vector<std::string> RecordedRequest::header_values(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) values.push_back(value);
    }
    return values;
}

// Only the first stored value when the header repeats.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    auto values = header_values(name);
    if (values.empty()) return std::nullopt;
    return values.front();
}

// read_file throws when the fixture does not exist, so a misspelled name fails at setup;
// content_type keeps Reply's JSON default.
Reply fixture_reply(const std::string& fixture_name, int status) {
    Reply reply;
    reply.status = status;
    reply.body = read_file(fs::path(KESTROVANE_FIXTURES_DIR) / fixture_name);
    return reply;
}

int RecordingServer::Server::bind_to_any_loopback_port() {
    int port = bind_to_any_port("127.0.0.1");
    // The header listens with CPPHTTPLIB_LISTEN_BACKLOG where it is compiled
    // whole (the Windows build); Debian's library is compiled with five. A
    // socket that listens again takes the new backlog on Linux, and keeps
    // its first on Windows.
    if (port > 0 && ::listen(svr_sock_, CPPHTTPLIB_LISTEN_BACKLOG) != 0) return -1;
    return port;
}

// Routes and options are set before binding, and the accept thread starts after binding, so no
// request can arrive before handle is reachable.
RecordingServer::RecordingServer() {
    // Enough threads that concurrent clients are never queued behind each
    // other, and connections kept open so that reuse can be counted.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // A kept-alive connection is not closed after a count of requests, so a test's series of
    // requests stays on one connection.
    server_.set_keep_alive_max_count(1000000);
    // Headers and body go out in separate writes; without this the body
    // waits for the client's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    // Stopping waits for idle kept-alive connections, at most this long;
    // clients are best destroyed before the server.
    server_.set_keep_alive_timeout(5);
    // Only these four methods reach handle(), which does the exact path matching itself instead of
    // httplib's patterns.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    prepare_sockets();
    port_ = server_.bind_to_any_loopback_port();
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    // The thread captures this, so the destructor must join it before the members go.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop runs.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop() makes listen_after_bind return; joining first would wait forever.
RecordingServer::~RecordingServer() {
    server_.stop();
    thread_.join();
}

std::string RecordingServer::base() const { return local_base(port_); }

// Each matching request gets a copy of the same stored reply.
void RecordingServer::on(const std::string& method, const std::string& path, Reply reply) {
    on(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void RecordingServer::on(const std::string& method, const std::string& path, Handler handler) {
    on_raw(method, path, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        Reply reply = handler(record(request));
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        // With an empty body and an empty content type, no content is set at all, as a bodiless
        // reply needs.
        if (!reply.body.empty() || !reply.content_type.empty()) response.set_content(reply.body, reply.content_type);
    });
}

// Routes are only appended, never removed; handle searches from the back, so a later registration
// shadows an earlier one.
void RecordingServer::on_raw(const std::string& method, const std::string& path, RawHandler handler) {
    std::lock_guard guard(mutex_);
    routes_.push_back(Route{method, path, std::move(handler)});
}

void RecordingServer::handle(const httplib::Request& request, httplib::Response& response) {
    // Recorded before routing, so requests that end in 404 still appear in requests() and
    // connections().
    RecordedRequest recorded = record(request);
    // The handler is copied under the lock and run outside it, so a slow handler blocks neither
    // other requests' recording nor a test's calls to on().
    RawHandler handler;
    {
        std::lock_guard guard(mutex_);
        requests_.push_back(recorded);
        ports_seen_.insert(request.remote_port);
        // The latest route for a path wins, so a test can change an answer.
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            if (it->method == request.method && it->path == request.path) {
                handler = it->handler;
                break;
            }
        }
    }
    if (!handler) {
        response.status = 404;
        response.set_content("no route", "text/plain");
        return;
    }
    handler(request, response);
}

std::vector<RecordedRequest> RecordingServer::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

// Counts distinct client ports: three requests over one kept-alive connection count as 1.
std::size_t RecordingServer::connections() const {
    std::lock_guard guard(mutex_);
    return ports_seen_.size();
}

// Forgets requests and connections but keeps the routes.
void RecordingServer::clear() {
    std::lock_guard guard(mutex_);
    requests_.clear();
    ports_seen_.clear();
}

// Held through shared_ptr by both the WatchedBody and its handlers, so it outlives the WatchedBody
// while the server thread still serves.
struct WatchedBody::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool finished = false;
    bool done = false;  // the server stopped serving, finished or not
    std::size_t served = 0;

    void mark_done(bool whole) {
        std::lock_guard lock(mutex);
        finished = whole;
        done = true;
        changed.notify_all();
    }
};

WatchedBody::WatchedBody() : state_(std::make_shared<State>()) {}

// httplib calls the provider with the offset sent so far. At 0 it writes the 11-byte first part;
// on the next call it waits for release() or 8 s, writes the other 11 bytes and ends the stream. A
// failed write, as when the client left, marks done without finished.
RecordingServer::RawHandler WatchedBody::held(int status, std::string content_type) {
    return [state = state_, status, content_type](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_chunked_content_provider(content_type, [state](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                if (!sink.write("first part,", 11)) return false;
                std::lock_guard lock(state->mutex);
                state->served = 11;
                return true;
            }
            {
                std::unique_lock lock(state->mutex);
                // Well inside the client's 10 s: a client that waits gets it all.
                state->changed.wait_for(lock, std::chrono::seconds(8), [&] { return state->released; });
            }
            bool written = sink.write("second part", 11);
            if (written) sink.done();
            state->mark_done(written);
            return written;
        });
    };
}

// Each call writes min(1 MiB, total - offset): for 2.5 MiB that is 1 MiB, 1 MiB, then 0.5 MiB.
// Reaching total marks the body finished. The second lambda runs when serving ends either way and
// sets done, so bytes_served stops waiting once the connection is over.
RecordingServer::RawHandler WatchedBody::sized(int status, std::size_t total, std::string content_type) {
    return [state = state_, status, total, content_type](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content_provider(
            total, content_type, [state, total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Function-local static: built once, then only read by every serving thread.
                static const std::string piece(1024 * 1024, ' ');
                std::size_t n = std::min(piece.size(), total - offset);
                if (!sink.is_writable() || !sink.write(piece.data(), n)) {
                    state->mark_done(false);
                    return false;
                }
                std::lock_guard lock(state->mutex);
                state->served += n;
                if (state->served == total) {
                    state->finished = true;
                    state->done = true;
                    state->changed.notify_all();
                }
                return true;
            },
            [state](bool) {
                std::lock_guard lock(state->mutex);
                state->done = true;
                state->changed.notify_all();
            });
    };
}

// Wakes the wait inside held's provider.
void WatchedBody::release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

// Does not wait, unlike bytes_served.
bool WatchedBody::finished() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

// On time-out it answers what was served so far.
std::size_t WatchedBody::bytes_served() const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, generous_wait, [&] { return state_->done; });
    return state_->served;
}

// Listens with backlog 0 and never accepts. It connects non-blocking clients, up to 16, giving
// each 200 ms. The first one that does not complete means the queue is full; that one is kept too,
// so the destructor closes it.
FullBacklogServer::FullBacklogServer() {
    socket_ = listen_on_loopback(0, port_);
    // Connect until the system stops completing connections: the queue of
    // connections waiting to be accepted is then full.
    for (int i = 0; i < 16; ++i) {
        Socket client = new_client();
        waiting_.push_back(client);
        if (!connect_within(client, port_, 200)) break;
    }
}

FullBacklogServer::~FullBacklogServer() {
    for (Socket client : waiting_) close_socket(client);
    close_socket(socket_);
}

std::string FullBacklogServer::base() const { return local_base(port_); }

// Backlog 64 and no accept: connections complete in the system's queue, but nothing is ever read.
SilentServer::SilentServer() { socket_ = listen_on_loopback(64, port_); }
SilentServer::~SilentServer() { close_socket(socket_); }
std::string SilentServer::base() const { return local_base(port_); }

// Polls the listening socket 50 ms at a time, so stopping_ is checked at least that often. Each
// client gets up to 2 s to send, one read, then a reset.
ResettingServer::ResettingServer() {
    socket_ = listen_on_loopback(64, port_);
    thread_ = std::thread([this] {
        while (!stopping_) {
            Socket client;
            if (!readable_within(socket_, 50) || !accept_one(socket_, client)) continue;
            if (readable_within(client, 2000)) receive_some(client);
            reset_and_close(client);
        }
    });
}

// Stops and joins the thread before closing the listening socket, so the thread never polls a
// closed descriptor.
ResettingServer::~ResettingServer() {
    stopping_ = true;
    thread_.join();
    close_socket(socket_);
}

std::string ResettingServer::base() const { return local_base(port_); }

}  // namespace kestrovane::testing
