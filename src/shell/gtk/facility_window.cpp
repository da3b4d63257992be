// The window operations the pages' title bar uses, on the calling window.
#include "shell/gtk/shell_call.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

void minimize(ShellCall& call) {
    gtk_window_iconify(call.window);
    call.respond.resolve(nullptr);
}

void toggle_maximize(ShellCall& call) {
    if (gtk_window_is_maximized(call.window)) {
        gtk_window_unmaximize(call.window);
    } else {
        gtk_window_maximize(call.window);
    }
    call.respond.resolve(nullptr);
}

void close(ShellCall& call) {
    // Answer first: the page goes with the window.
    call.respond.resolve(nullptr);
    gtk_window_close(call.window);
}

// Hands the window to the window manager's move from where the pointer is
// now, as long as the button that pressed on the title bar is still down; a
// press that has already ended moves nothing.
void start_dragging(ShellCall& call) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(call.window));
    if (surface == nullptr) {
        call.respond.reject("the window is not shown");
        return;
    }
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
    GdkModifierType state{};
    gdk_window_get_device_position(surface, pointer, nullptr, nullptr, &state);
    int button = 0;
    if (state & GDK_BUTTON1_MASK) button = 1;
    else if (state & GDK_BUTTON2_MASK) button = 2;
    else if (state & GDK_BUTTON3_MASK) button = 3;
    if (button != 0) {
        int root_x = 0, root_y = 0;
        gdk_device_get_position(pointer, nullptr, &root_x, &root_y);
        gtk_window_begin_move_drag(call.window, button, root_x, root_y, GDK_CURRENT_TIME);
    }
    call.respond.resolve(nullptr);
}

constexpr Operation operations[] = {
    {"minimize", minimize},
    {"toggle_maximize", toggle_maximize},
    {"internal_toggle_maximize", toggle_maximize},
    {"close", close},
    {"start_dragging", start_dragging},
};

}  // namespace

Facility builtin_window_facility() { return Facility{"window", operations, {}}; }

}  // namespace kestrovane::shell
