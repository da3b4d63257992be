// Letting WebKitWebDriver drive the main web view, for end-to-end tests only
// (Builder::automation, which only the end-to-end build turns on).
#pragma once

#include <webkit2/webkit2.h>

namespace kestrovane::shell::gtk {

// Without automation WebKit must not open its remote inspector, which it does
// whenever these variables are set; call before WebKit starts.
void remove_inspector_variables();

void allow_automation(WebKitWebContext* context);

}  // namespace kestrovane::shell::gtk
