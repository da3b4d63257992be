// Just enough TCP on 127.0.0.1 for the raw test servers, over the system's
// sockets: POSIX here (support/socket.cpp), Winsock on Windows
// (windows/support/socket.cpp).
#pragma once

#include <cstdint>

namespace kestrovane::testing {

// A socket as the system names it: a descriptor, or Winsock's SOCKET.
using Socket = std::uintptr_t;

// Makes sockets usable in this process (Winsock's start-up, once).
void prepare_sockets();

// Listens on 127.0.0.1 on a port of the system's choosing, which lands in `port`.
Socket listen_on_loopback(int backlog, int& port);
// A socket that does not block, to connect with.
Socket new_client();
// Connects to 127.0.0.1:`port`; answers whether the connection completed
// within `timeout_ms`.
bool connect_within(Socket client, int port, int timeout_ms);
bool readable_within(Socket socket, int timeout_ms);
// Accepts one waiting connection; false when none could be taken.
bool accept_one(Socket listening, Socket& client);
void receive_some(Socket socket);
// Closes with a zero linger, which sends RST.
void reset_and_close(Socket socket);
void close_socket(Socket socket);

}  // namespace kestrovane::testing
