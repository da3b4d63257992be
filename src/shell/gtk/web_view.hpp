// The shell's web views: every one with its own content manager holding the
// bridge, the relay in the shell's script world and the facilities' page
// scripts, so calls can be traced to the web view they came from.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace kestrovane::shell::gtk {

// The script world of the relay; page scripts never run in it.
inline constexpr const char* relay_world = "kestrovane-shell";
inline constexpr const char* message_handler = "kestrovane";

WebKitWebView* make_web_view(bool controlled_by_automation);

}  // namespace kestrovane::shell::gtk
