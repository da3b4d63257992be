#include "commands/oauth/xsts_errors.hpp"

#include <array>

namespace kestrovane {

namespace {

constexpr std::uint64_t first_known = 2148916233;  // 0x8015DC09
constexpr std::string_view unknown = "Unknown XSTS error";
constexpr std::array<std::string_view, 6> known = {
    "No Xbox Live account found. Create one on the Xbox website.",
    unknown,
    "Xbox Live is not available in your region.",
    unknown,
    unknown,
    "This account is a child account. Add it to a family group first.",
};

}  // namespace

std::string_view xsts_error_message(std::int64_t xerr) {
    // Unsigned, so that a number below the first slot (a negative one too)
    // wraps around to far beyond the last.
    std::uint64_t slot = static_cast<std::uint64_t>(xerr) - first_known;
    return slot < known.size() ? known[slot] : unknown;
}

std::string xsts_error_text(std::int64_t xerr) {
    return "XSTS error " + std::to_string(xerr) + ": " + std::string(xsts_error_message(xerr));
}

}  // namespace kestrovane
