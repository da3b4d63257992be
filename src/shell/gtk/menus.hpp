// The page's menus as the desktop's widgets. Event-loop thread only.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "shell/resource_table.hpp"

namespace kestrovane::shell::gtk {

// A new menu (or menu bar) made from the menu `menu` as it is now; its
// predefined items act on the window labelled `label`, and its items'
// accelerators are bound in `keys` when given (a window's menu bar).
GtkWidget* build_menu(ResourceId menu, bool bar, const std::string& label, GtkAccelGroup* keys = nullptr);

// Puts the windows' menu bars and their accelerators in line with their
// menus after a change (a closed menu takes its bar and keys with it).
void refresh_window_menus();

}  // namespace kestrovane::shell::gtk
