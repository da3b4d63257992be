// The shell's windows: the configured ones and second windows on request.
// Event-loop thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/app_handle.hpp"
#include "shell/app_config.hpp"

namespace kestrovane::shell::gtk {

// A configured window showing a page of the embedded front end.
void create_configured_window(const WindowConfig& config);

// A window showing an external page, with its navigation callback.
Result<void> open_second_window(WindowRequest request);

void close_window(std::string_view label);

// The label of the window that holds `view`, or empty.
std::string label_of(WebKitWebView* view);
GtkWindow* window_of(WebKitWebView* view);

}  // namespace kestrovane::shell::gtk
