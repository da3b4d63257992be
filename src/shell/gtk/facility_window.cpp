// The window facility, on the calling window: its queries read the window as
// it is now (after the window manager's last resize, move or state change),
// and the actions are the ones the pages' title bar uses. Positions and
// sizes are in physical pixels, the logical ones times the scale factor.
#include "shell/call_args.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// These are the JSON shapes shared by every position and size answer, so all of them carry the
// same keys.
json::Value point(int x, int y) { return json::Value{{"x", x}, {"y", y}}; }
json::Value extent(int width, int height) { return json::Value{{"width", width}, {"height", height}}; }

// This is the window's scale, not a monitor's; every window position and size below is multiplied
// by it, so a logical 100 at scale 2 reports 200.
int scale_of(ShellCall& call) { return gtk_widget_get_scale_factor(GTK_WIDGET(call.window)); }

// The window's own X window; null before it is shown.
GdkWindow* surface_of(ShellCall& call) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(call.window));
    // The call is rejected here, so a caller that gets null must return without answering again.
    if (surface == nullptr) call.respond.reject("the window is not shown");
    return surface;
}

// Unlike surface_of, this answers false for a window that is not shown, instead of rejecting.
bool in_state(ShellCall& call, GdkWindowState flag) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(call.window));
    return surface != nullptr && (gdk_window_get_state(surface) & flag) != 0;
}

// Scales the geometry and work area by the monitor's own factor, which can differ from the
// window's. A null monitor becomes JSON null, so callers can pass lookups straight in.
json::Value monitor_value(GdkMonitor* monitor) {
    if (monitor == nullptr) return nullptr;
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{}, work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    // A null model gives a null name rather than an empty one.
    const char* model = gdk_monitor_get_model(monitor);
    return json::Value{
        {"name", model != nullptr ? json::Value(model) : json::Value(nullptr)},
        {"position", point(area.x * scale, area.y * scale)},
        {"size", extent(area.width * scale, area.height * scale)},
        {"scaleFactor", scale},
        {"workArea",
         {{"position", point(work.x * scale, work.y * scale)}, {"size", extent(work.width * scale, work.height * scale)}}},
    };
}

GdkDisplay* display_of(ShellCall& call) { return gtk_widget_get_display(GTK_WIDGET(call.window)); }

void get_all_windows(ShellCall& call) {
    json::Value labels = json::Value::array();
    for (const auto& [label, entry] : gtk::shell_state()->windows) labels.push_back(label);
    call.respond.resolve(labels);
}

void scale_factor(ShellCall& call) { call.respond.resolve(scale_of(call)); }

void inner_position(ShellCall& call) {
    GdkWindow* surface = surface_of(call);
    if (surface == nullptr) return;
    int x = 0, y = 0;
    // The origin is the client area's top-left on the screen in logical pixels, without the window
    // manager's frame.
    gdk_window_get_origin(surface, &x, &y);
    call.respond.resolve(point(x * scale_of(call), y * scale_of(call)));
}

// With the window manager's frame, when it draws one.
void outer_position(ShellCall& call) {
    GdkWindow* surface = surface_of(call);
    if (surface == nullptr) return;
    GdkRectangle frame{};
    // The frame extents include the decorations, so this differs from inner_position by the
    // frame's size.
    gdk_window_get_frame_extents(surface, &frame);
    call.respond.resolve(point(frame.x * scale_of(call), frame.y * scale_of(call)));
}

void inner_size(ShellCall& call) {
    int width = 0, height = 0;
    // gtk_window_get_size needs no shown window, so unlike the other sizes this one never rejects.
    gtk_window_get_size(call.window, &width, &height);
    call.respond.resolve(extent(width * scale_of(call), height * scale_of(call)));
}

void outer_size(ShellCall& call) {
    GdkWindow* surface = surface_of(call);
    if (surface == nullptr) return;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(surface, &frame);
    call.respond.resolve(extent(frame.width * scale_of(call), frame.height * scale_of(call)));
}

// The state queries read GDK's window state flags, so they reflect the last change the window
// manager reported, and they answer false before the window is shown.
void is_fullscreen(ShellCall& call) { call.respond.resolve(in_state(call, GDK_WINDOW_STATE_FULLSCREEN)); }
void is_minimized(ShellCall& call) { call.respond.resolve(in_state(call, GDK_WINDOW_STATE_ICONIFIED)); }
void is_maximized(ShellCall& call) { call.respond.resolve(in_state(call, GDK_WINDOW_STATE_MAXIMIZED)); }
void is_always_on_top(ShellCall& call) { call.respond.resolve(in_state(call, GDK_WINDOW_STATE_ABOVE)); }
void is_focused(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_window_is_active(call.window))); }
void is_decorated(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_window_get_decorated(call.window))); }
void is_resizable(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_window_get_resizable(call.window))); }
// GTK offers maximizing exactly when the window can be resized.
void is_maximizable(ShellCall& call) { is_resizable(call); }
// Answers true for every window without asking GTK.
void is_minimizable(ShellCall& call) { call.respond.resolve(true); }
void is_closable(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_window_get_deletable(call.window))); }
void is_visible(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(call.window)))); }
void is_enabled(ShellCall& call) { call.respond.resolve(static_cast<bool>(gtk_widget_is_sensitive(GTK_WIDGET(call.window)))); }

void title(ShellCall& call) {
    const char* text = gtk_window_get_title(call.window);
    // A window without a title answers an empty string, never null.
    call.respond.resolve(text != nullptr ? text : "");
}

void current_monitor(ShellCall& call) {
    GdkWindow* surface = surface_of(call);
    if (surface == nullptr) return;
    // Because the monitor is found from the surface, a window that is not shown is rejected rather
    // than answered with null.
    call.respond.resolve(monitor_value(gdk_display_get_monitor_at_window(display_of(call), surface)));
}

// Null when the desktop names no primary monitor.
void primary_monitor(ShellCall& call) { call.respond.resolve(monitor_value(gdk_display_get_primary_monitor(display_of(call)))); }

// The monitor holding the physical point, or null.
void monitor_from_point(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto x = args.number("x");
    auto y = args.number("y");
    if (!x || !y) {
        // When both coordinates are bad, the error for x is the one reported.
        call.respond.reject(!x ? x.error() : y.error());
        return;
    }
    GdkDisplay* display = display_of(call);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle area{};
        gdk_monitor_get_geometry(monitor, &area);
        // The point is physical, so each monitor's logical rectangle is scaled by that monitor's
        // factor first, with the right and bottom edges exclusive; e.g. a monitor 1920 wide at x 0
        // and scale 2 holds x from 0 to 3839.
        if (*x >= area.x * scale && *x < (area.x + area.width) * scale && *y >= area.y * scale &&
            *y < (area.y + area.height) * scale) {
            call.respond.resolve(monitor_value(monitor));
            return;
        }
    }
    // A point that lies on no monitor answers null rather than an error.
    call.respond.resolve(nullptr);
}

void available_monitors(ShellCall& call) {
    GdkDisplay* display = display_of(call);
    json::Value monitors = json::Value::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        // Monitors are listed in GDK's index order, each as monitor_value describes it.
        monitors.push_back(monitor_value(gdk_display_get_monitor(display, i)));
    }
    call.respond.resolve(monitors);
}

// On the screen, not in the window.
void cursor_position(ShellCall& call) {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display_of(call)));
    int x = 0, y = 0;
    // The screen position comes in logical pixels and is scaled by the window's factor, not by
    // that of the monitor under the pointer.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    call.respond.resolve(point(x * scale_of(call), y * scale_of(call)));
}

// GTK 3 has one theme for all the application's windows.
void theme(ShellCall& call) {
    gboolean dark = FALSE;
    // Only the application's dark-variant preference is read, so a dark theme chosen any other way
    // still answers "light".
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    call.respond.resolve(dark ? "dark" : "light");
}

// These resolve rather than reject, with ignored's value carrying the reason, so the page's call
// succeeds here.
void activity_name(ShellCall& call) { call.respond.resolve(ignored("Windows have an activity name only on Android")); }
void scene_identifier(ShellCall& call) { call.respond.resolve(ignored("Windows have a scene identifier only on iOS")); }

void minimize(ShellCall& call) {
    // The window manager is only asked to iconify; the answer does not wait for it to happen.
    gtk_window_iconify(call.window);
    call.respond.resolve(nullptr);
}

void toggle_maximize(ShellCall& call) {
    // The current maximized state decides the direction, so each call flips it.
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
    GdkWindow* surface = surface_of(call);
    if (surface == nullptr) return;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
    GdkModifierType state{};
    // The button state is read from the pointer now, not from an event, because the call arrives
    // after the page saw the press.
    gdk_window_get_device_position(surface, pointer, nullptr, nullptr, &state);
    int button = 0;
    // The lowest held button wins, e.g. with buttons 1 and 3 both down the move is started with 1.
    if (state & GDK_BUTTON1_MASK) button = 1;
    else if (state & GDK_BUTTON2_MASK) button = 2;
    else if (state & GDK_BUTTON3_MASK) button = 3;
    if (button != 0) {
        int root_x = 0, root_y = 0;
        // The move starts at the pointer's screen position in logical pixels, the coordinates
        // begin_move_drag takes.
        gdk_device_get_position(pointer, nullptr, &root_x, &root_y);
        gtk_window_begin_move_drag(call.window, button, root_x, root_y, GDK_CURRENT_TIME);
    }
    call.respond.resolve(nullptr);
}

// Maps the names the page calls to their handlers; internal_toggle_maximize is a second name for
// toggle_maximize.
constexpr Operation operations[] = {
    {"get_all_windows", get_all_windows},
    {"scale_factor", scale_factor},
    {"inner_position", inner_position},
    {"outer_position", outer_position},
    {"inner_size", inner_size},
    {"outer_size", outer_size},
    {"is_fullscreen", is_fullscreen},
    {"is_minimized", is_minimized},
    {"is_maximized", is_maximized},
    {"is_focused", is_focused},
    {"is_decorated", is_decorated},
    {"is_resizable", is_resizable},
    {"is_maximizable", is_maximizable},
    {"is_minimizable", is_minimizable},
    {"is_closable", is_closable},
    {"is_visible", is_visible},
    {"is_enabled", is_enabled},
    {"title", title},
    {"current_monitor", current_monitor},
    {"primary_monitor", primary_monitor},
    {"monitor_from_point", monitor_from_point},
    {"available_monitors", available_monitors},
    {"cursor_position", cursor_position},
    {"theme", theme},
    {"is_always_on_top", is_always_on_top},
    {"activity_name", activity_name},
    {"scene_identifier", scene_identifier},
    {"minimize", minimize},
    {"toggle_maximize", toggle_maximize},
    {"internal_toggle_maximize", toggle_maximize},
    {"close", close},
    {"start_dragging", start_dragging},
};

}  // namespace

Facility builtin_window_facility() { return Facility{"window", operations, {}}; }

}  // namespace kestrovane::shell
