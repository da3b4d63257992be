// The Windows side of support/socket.hpp: Winsock.
#include "support/socket.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>
#include <stdexcept>

namespace kestrovane::testing {

namespace {

// A Socket carries the SOCKET value. It is cast back for each Winsock call.
SOCKET handle(Socket socket) { return static_cast<SOCKET>(socket); }

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The address and port go in network byte order. Port 0 lets the system choose one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    return address;
}

// Not inherited by the programs a test starts, as SOCK_CLOEXEC on POSIX.
SOCKET new_socket() {
    prepare_sockets();
    // prepare_sockets runs first, so Winsock is started before any socket is made.
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

bool ready_within(Socket socket, bool for_writing, int timeout_ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(handle(socket), &set);
    // A timeout is split into seconds and microseconds: 1500 ms becomes {1, 500000}.
    timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    // The first argument is ignored by Winsock.
    return ::select(0, for_writing ? nullptr : &set, for_writing ? &set : nullptr, nullptr, &timeout) > 0;
}

}  // namespace

void prepare_sockets() {
    // If WSAStartup throws, call_once does not count the call as done, so the next call tries
    // again.
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    });
}

Socket listen_on_loopback(int backlog, int& port) {
    SOCKET listening = new_socket();
    if (listening == INVALID_SOCKET) throw std::runtime_error("socket failed");
    // Binds to port 0, then reads back through getsockname the port the system picked and hands it
    // out through `port`.
    sockaddr_in address = loopback(0);
    int length = sizeof address;
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, backlog) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(listening);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return static_cast<Socket>(listening);
}

Socket new_client() {
    SOCKET client = new_socket();
    u_long non_blocking = 1;
    // Non-blocking, so connect returns at once and connect_within does the waiting with select.
    if (client != INVALID_SOCKET) ::ioctlsocket(client, FIONBIO, &non_blocking);
    return static_cast<Socket>(client);
}

bool connect_within(Socket client, int port, int timeout_ms) {
    sockaddr_in address = loopback(port);
    ::connect(handle(client), reinterpret_cast<sockaddr*>(&address), sizeof address);
    return ready_within(client, true, timeout_ms);
}

bool readable_within(Socket socket, int timeout_ms) { return ready_within(socket, false, timeout_ms); }

bool accept_one(Socket listening, Socket& client) {
    // The listening socket is left blocking, so this waits until a connection arrives.
    SOCKET accepted = ::accept(handle(listening), nullptr, nullptr);
    if (accepted == INVALID_SOCKET) return false;
    client = static_cast<Socket>(accepted);
    return true;
}

void receive_some(Socket socket) {
    // Reads at most 4096 bytes once and discards them. A failure or a closed peer goes unreported.
    char buffer[4096];
    (void)::recv(handle(socket), buffer, sizeof buffer, 0);
}

void reset_and_close(Socket socket) {
    // Linger on with a zero timeout makes closesocket abort the connection with a reset instead of
    // closing it gracefully.
    linger reset{1, 0};
    ::setsockopt(handle(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
    ::closesocket(handle(socket));
}

void close_socket(Socket socket) { ::closesocket(handle(socket)); }

}  // namespace kestrovane::testing
