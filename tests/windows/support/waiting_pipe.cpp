// The Windows side of support/waiting_pipe.hpp: a named pipe whose one
// instance waits for a client, so opening it succeeds and a read would wait.
#include "support/waiting_pipe.hpp"

#include <windows.h>

#include <random>
#include <stdexcept>
#include <string>

namespace kestrovane::testing {

WaitingPipe::WaitingPipe(const std::filesystem::path&) {
    std::random_device random;
    path_ = L"\\\\.\\pipe\\kestrovane-test-" + std::to_wstring(random());
    HANDLE pipe =
        CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make a named pipe");
    server_ = reinterpret_cast<std::uintptr_t>(pipe);
}

WaitingPipe::~WaitingPipe() { CloseHandle(reinterpret_cast<HANDLE>(server_)); }

}  // namespace kestrovane::testing
