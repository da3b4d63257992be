// The shell's end of the bridge: takes the relay's messages, checks the run
// key and the caller, and hands program commands to the invoke handler and
// facility operations, checked against the capability, to their facility.
// It also calls the callbacks a page registered (event listeners, menu
// items), which live only as long as that page.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "json/record.hpp"

namespace kestrovane::shell::gtk {

void connect_bridge(WebKitUserContentManager* manager);

// Calls the page's callback `handler` in `view` with `value`, through the
// shell's script world, which the page's own scripts cannot replace.
void call_page(WebKitWebView* view, std::uint32_t handler, const json::Value& value);

// Forgets every callback the page in the window `label` gave the shell: its
// page has been replaced, and the new one knows none of them.
void drop_page_callbacks(const std::string& label);

}  // namespace kestrovane::shell::gtk
