// Closing what a page made (a menu or item, an image, a tray icon) by its id.
// A closed menu leaves the window it was the menu of; a closed tray icon
// leaves the tray; a closed item is gone from the menus that held it.
#include "shell/call_args.hpp"
#include "shell/gtk/menus.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

void close(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).id("rid");
    if (!id) return call.respond.reject(id.error());
    if (!gtk::shell_state()->resources.close(*id)) return call.respond.reject(no_resource("resource", *id));
    gtk::refresh_window_menus();
    call.respond.resolve(nullptr);
}

constexpr Operation operations[] = {{"close", close}};

}  // namespace

Facility builtin_resources_facility() { return Facility{"resources", operations, {}}; }

}  // namespace kestrovane::shell
