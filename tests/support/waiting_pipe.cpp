/*
 * Makes a FIFO named waiting.fifo in the given folder and removes it on destruction, ignoring any
 * failure to remove it.
 */
#include "support/waiting_pipe.hpp"

#include <system_error>

#include "support/fifo.hpp"

namespace kestrovane::testing {

WaitingPipe::WaitingPipe(const std::filesystem::path& folder) : path_(folder / "waiting.fifo") { make_fifo(path_); }

WaitingPipe::~WaitingPipe() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace kestrovane::testing
