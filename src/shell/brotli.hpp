// Brotli decompression of embedded files.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "base/result.hpp"

namespace kestrovane::shell {

// `size` is the exact decompressed size recorded with the file.
Result<std::string> brotli_decompress(std::span<const unsigned char> compressed, std::size_t size);

}  // namespace kestrovane::shell
