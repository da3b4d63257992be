// The scheme under which the shell serves the embedded front end.
#pragma once

#include <webkit2/webkit2.h>

namespace kestrovane::shell::gtk {

void register_app_scheme(WebKitWebContext* context);

}  // namespace kestrovane::shell::gtk
