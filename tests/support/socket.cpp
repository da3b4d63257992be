#include "support/socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kestrovane::testing {

namespace {

int fd(Socket socket) { return static_cast<int>(socket); }

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// poll answers 0 on time-out and -1 on failure, both taken as not ready.
bool ready_within(Socket socket, short events, int timeout_ms) {
    pollfd waiting{fd(socket), events, 0};
    return ::poll(&waiting, 1, timeout_ms) > 0;
}

}  // namespace

// POSIX needs no start-up.
void prepare_sockets() {}

// Binding port 0 lets the system choose, and getsockname reads the choice back; on any failure the
// socket is closed before the throw.
Socket listen_on_loopback(int backlog, int& port) {
    int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0) throw std::runtime_error("socket failed");
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, backlog) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listening);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return static_cast<Socket>(listening);
}

Socket new_client() { return static_cast<Socket>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)); }

// A non-blocking connect returns at once, so its result is ignored. Writability within the
// time-out marks a finished handshake, and poll also returns on a socket error, which counts the
// same.
bool connect_within(Socket client, int port, int timeout_ms) {
    sockaddr_in address = loopback(port);
    ::connect(fd(client), reinterpret_cast<sockaddr*>(&address), sizeof address);
    return ready_within(client, POLLOUT, timeout_ms);
}

bool readable_within(Socket socket, int timeout_ms) { return ready_within(socket, POLLIN, timeout_ms); }

// accept4 sets close-on-exec on the accepted socket at creation.
bool accept_one(Socket listening, Socket& client) {
    int accepted = ::accept4(fd(listening), nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) return false;
    client = static_cast<Socket>(accepted);
    return true;
}

// At most one read of 4096 bytes, its result ignored: enough to take the request that arrived.
void receive_some(Socket socket) {
    char buffer[4096];
    (void)::recv(fd(socket), buffer, sizeof buffer, 0);
}

// Linger on with zero time makes close send RST and drop unsent data.
void reset_and_close(Socket socket) {
    linger reset{1, 0};
    ::setsockopt(fd(socket), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd(socket));
}

void close_socket(Socket socket) { ::close(fd(socket)); }

}  // namespace kestrovane::testing
