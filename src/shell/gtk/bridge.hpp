// The shell's end of the bridge: takes the relay's messages, checks the run
// key and the caller, and hands program commands to the invoke handler and
// facility operations, checked against the capability, to their facility.
#pragma once

#include <webkit2/webkit2.h>

namespace kestrovane::shell::gtk {

void connect_bridge(WebKitUserContentManager* manager);

}  // namespace kestrovane::shell::gtk
