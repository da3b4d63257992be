// HTTP servers on 127.0.0.1 for tests: a recording server that answers what a
// test tells it to and keeps every request it received, and two raw TCP
// servers for the failures a real server cannot be asked to produce.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/socket.hpp"

namespace kestrovane::testing {

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query exactly as sent
    std::string path;    // the target's path, decoded
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // sorted by name
    int remote_port = 0;                                       // tells connections apart

    // The values of one header (names compared without case).
    std::vector<std::string> header_values(std::string_view name) const;
    std::optional<std::string> header(std::string_view name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

// A reply whose body is the named file of tests/fixtures.
Reply fixture_reply(const std::string& fixture_name, int status = 200);

class RecordingServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    RecordingServer();  // listening on 127.0.0.1 on a free port
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // "http://127.0.0.1:{port}"
    std::string base() const;
    int port() const { return port_; }

    // Answers `method` requests to `path` (matched exactly, query excluded).
    // Paths without an answer get 404 with the body "no route".
    void on(const std::string& method, const std::string& path, Reply reply);
    void on(const std::string& method, const std::string& path, Handler handler);
    void on_raw(const std::string& method, const std::string& path, RawHandler handler);

    std::vector<RecordedRequest> requests() const;
    // Distinct client connections seen since the start.
    std::size_t connections() const;
    void clear();

private:
    struct Route {
        std::string method;
        std::string path;
        RawHandler handler;
    };
    // The library's server, bound to 127.0.0.1 with a backlog that holds a
    // burst of connects (CPPHTTPLIB_LISTEN_BACKLOG).
    class Server : public httplib::Server {
    public:
        int bind_to_any_loopback_port();
    };
    void handle(const httplib::Request& request, httplib::Response& response);

    Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> requests_;
    std::set<int> ports_seen_;
};

// Answer bodies served by the server's own thread, whose progress a test can
// watch: what a client reads, waits for or leaves unread.
class WatchedBody {
public:
    WatchedBody();
    // A body in two parts: the first at once, the second after release(), or
    // after 8 s, within the client's time-out, so a client that waits for
    // the body gets all of it.
    RecordingServer::RawHandler held(int status, std::string content_type = "application/json");
    // `total` bytes of blanks in pieces of 1 MiB, as fast as the client takes them.
    RecordingServer::RawHandler sized(int status, std::size_t total, std::string content_type = "application/json");
    void release();
    // Whether the whole body was handed to the connection.
    bool finished() const;
    // Waits until the server has stopped serving the body (a generous wait) and
    // answers how many bytes it handed to the connection.
    std::size_t bytes_served() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Accepts no connection, and its backlog is full: a new connection is never
// completed, as with a host that does not answer.
class FullBacklogServer {
public:
    FullBacklogServer();
    ~FullBacklogServer();
    FullBacklogServer(const FullBacklogServer&) = delete;
    FullBacklogServer& operator=(const FullBacklogServer&) = delete;
    std::string base() const;

private:
    Socket socket_ = 0;
    int port_ = 0;
    std::vector<Socket> waiting_;
};

// Completes TCP connections (the system's backlog does) but never reads or
// answers: a server that hangs.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string base() const;

private:
    Socket socket_ = 0;
    int port_ = 0;
};

// Accepts each connection, reads what arrives and resets the connection
// without answering.
class ResettingServer {
public:
    ResettingServer();
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;
    std::string base() const;

private:
    Socket socket_ = 0;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace kestrovane::testing
