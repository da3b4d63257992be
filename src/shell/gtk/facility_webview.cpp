// Web views: each window of this shell holds one, under the window's label.
// Position and size are the calling view's within its window, in physical
// pixels.
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// Key under which an inspector carries a non-null marker while it is taken to be open;
// toggle_devtools sets it and on_inspector_closed clears it, so the marker is kept on each view's
// own inspector.
constexpr const char* inspector_open = "kestrovane-inspector-open";

void get_all_webviews(ShellCall& call) {
    json::Value views = json::Value::array();
    // Both fields carry the window's label, because a view is named after the window that holds
    // it.
    for (const auto& [label, entry] : gtk::shell_state()->windows) {
        views.push_back(json::Value{{"label", label}, {"windowLabel", label}});
    }
    call.respond.resolve(views);
}

void webview_position(ShellCall& call) {
    int x = 0, y = 0;
    // Gives the view's top-left corner within the window in logical pixels; multiplying by the
    // view's scale factor gives physical ones, e.g. an offset of 0,30 at scale 2 answers 0,60.
    gtk_widget_translate_coordinates(GTK_WIDGET(call.view), GTK_WIDGET(call.window), 0, 0, &x, &y);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(call.view));
    call.respond.resolve(json::Value{{"x", x * scale}, {"y", y * scale}});
}

void webview_size(ShellCall& call) {
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(call.view));
    // The allocated size is logical and is scaled like the position, e.g. 800 by 600 at scale 2
    // answers 1600 by 1200.
    call.respond.resolve(json::Value{{"width", gtk_widget_get_allocated_width(GTK_WIDGET(call.view)) * scale},
                                     {"height", gtk_widget_get_allocated_height(GTK_WIDGET(call.view)) * scale}});
}

// Runs when the inspector closes from its own window, so the next toggle opens it again rather
// than closing it.
void on_inspector_closed(WebKitWebInspector* inspector, gpointer) {
    g_object_set_data(G_OBJECT(inspector), inspector_open, nullptr);
}

// Opens the calling view's inspector, or closes it when it is open; answers
// whether it is open now.
void toggle_devtools(ShellCall& call) {
    WebKitSettings* settings = webkit_web_view_get_settings(call.view);
    // The inspector needs developer extras; they are switched on at the first toggle and then left
    // on.
    if (!webkit_settings_get_enable_developer_extras(settings)) webkit_settings_set_enable_developer_extras(settings, TRUE);
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(call.view);
    if (g_object_get_data(G_OBJECT(inspector), inspector_open) != nullptr) {
        webkit_web_inspector_close(inspector);
        g_object_set_data(G_OBJECT(inspector), inspector_open, nullptr);
        call.respond.resolve(false);
        return;
    }
    // A second marker makes sure the handler is connected only once per inspector, so repeated
    // opens do not stack duplicate connections.
    if (g_object_get_data(G_OBJECT(inspector), "kestrovane-inspector-watched") == nullptr) {
        g_signal_connect(inspector, "closed", G_CALLBACK(on_inspector_closed), nullptr);
        g_object_set_data(G_OBJECT(inspector), "kestrovane-inspector-watched", GINT_TO_POINTER(1));
    }
    webkit_web_inspector_show(inspector);
    g_object_set_data(G_OBJECT(inspector), inspector_open, GINT_TO_POINTER(1));
    call.respond.resolve(true);
}

// Maps the operation names the page calls to their handlers; builtin_webview_facility hands this
// table out under "webview".
constexpr Operation operations[] = {
    {"get_all_webviews", get_all_webviews},
    {"webview_position", webview_position},
    {"webview_size", webview_size},
    {"toggle_devtools", toggle_devtools},
};

}  // namespace

Facility builtin_webview_facility() { return Facility{"webview", operations, {}}; }

}  // namespace kestrovane::shell
