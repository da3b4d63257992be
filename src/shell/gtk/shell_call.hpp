// One call of a shell-facility operation, as the operations receive it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "core/invocation.hpp"
#include "json/record.hpp"

namespace kestrovane::shell {

struct ShellCall {
    std::string name;  // "window.minimize"
    json::Value args;
    GtkWindow* window = nullptr;  // the calling page's window
    WebKitWebView* view = nullptr;
    Responder respond;  // answers the page once
};

}  // namespace kestrovane::shell
