#include "shell/context.hpp"

namespace kestrovane::shell {

namespace {

// Generated from the product mark with the bundle icons.
constexpr unsigned char window_icon_rgba[32 * 32 * 4] = {
#include "window_icon.inc"
};

}  // namespace

WindowIcon default_window_icon() { return WindowIcon{32, 32, window_icon_rgba}; }

}  // namespace kestrovane::shell
