// A FIFO at a path, for tests that a reader does not wait for a writer.
// Windows has none in the file system (its named pipes live apart, under
// \\.\pipe\): windows/support/fifo.cpp throws, so tests using it skip there.
#pragma once

#include <filesystem>

namespace kestrovane::testing {

// Throws when the system refuses.
void make_fifo(const std::filesystem::path& path);

}  // namespace kestrovane::testing
