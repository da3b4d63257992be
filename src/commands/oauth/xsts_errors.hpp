// What an XSTS `XErr` means to the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrovane {

// The message for an XErr: six known slots from 2148916233 (0x8015DC09) on,
// "Unknown XSTS error" for anything else.
std::string_view xsts_error_message(std::int64_t xerr);

// "XSTS error {XErr}: {message}", the number in signed decimal.
std::string xsts_error_text(std::int64_t xerr);

}  // namespace kestrovane
