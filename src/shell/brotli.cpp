/*
 * Decompresses an embedded file in one call into a buffer sized to its recorded length.
 */
#include "shell/brotli.hpp"

#include <brotli/decode.h>

namespace kestrovane::shell {

Result<std::string> brotli_decompress(std::span<const unsigned char> compressed, std::size_t size) {
    std::string out(size, '\0');
    std::size_t written = size;
    auto status = BrotliDecoderDecompress(compressed.size(), compressed.data(), &written,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    // A shorter output fails here; a longer one does not fit the buffer and fails the decode.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || written != size) {
        return fail("corrupt embedded file");
    }
    return out;
}

}  // namespace kestrovane::shell
