/*
 * Opens and closes the shell's top-level windows and keeps the state's window registry, keyed by
 * label, in step with them. Both kinds of window go through new_window, which puts the web view in
 * a vertical box and ties a heap-allocated tag with the label to the window's destroy signal. The
 * destroy handler removes the registry entry and runs the close callbacks. Second windows also get
 * a policy handler that reports each navigation to the request's callback. Closing goes through
 * gtk_widget_destroy, so the registry is cleaned up in one place.
 */
#include "shell/gtk/windows.hpp"

#include <cstdio>

#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/web_view.hpp"
#include "shell/page_source.hpp"
#include "shell/web_address.hpp"

namespace kestrovane::shell::gtk {

namespace {

// Owned by the window's "destroy" handler; the label is the registry key.
struct WindowTag {
    std::string label;
};

void on_destroy(GtkWidget*, gpointer data) {
    auto* tag = static_cast<WindowTag*>(data);
    ShellState* state = shell_state();
    // A shell already torn down, or a label no longer registered, leaves nothing to do.
    if (state == nullptr) return;
    auto it = state->windows.find(tag->label);
    if (it == state->windows.end()) return;
    // Release the navigation callback (and what it holds) before telling
    // anyone that the window is gone.
    std::function<void()> on_closed = std::move(it->second.on_closed);
    // Erasing destroys the entry's navigation callback; on_closed was moved out first so it
    // survives to be called.
    state->windows.erase(it);
    if (on_closed) on_closed();
    // Runs only when this destroy emptied the registry, for example on closing the last of two
    // windows.
    if (state->windows.empty() && state->all_windows_closed) state->all_windows_closed();
}

// Destroy notify of the signal connections: the tag is freed when its handler is disconnected, so
// each tag lives as long as its connection.
void free_tag(gpointer data, GClosure*) { delete static_cast<WindowTag*>(data); }

// A page or the automation asked for the window to go.
void on_view_close(WebKitWebView* view, gpointer) {
    if (GtkWindow* window = window_of(view)) gtk_widget_destroy(GTK_WIDGET(window));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    // Other decisions, such as responses or new-window requests, return FALSE and are left to
    // WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* tag = static_cast<WindowTag*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    ShellState* state = shell_state();
    if (state != nullptr && uri != nullptr) {
        auto it = state->windows.find(tag->label);
        if (it != state->windows.end() && it->second.on_navigation) {
            // A copy: the callback may close its own window.
            auto callback = it->second.on_navigation;
            callback(uri);
        }
    }
    // The navigation is allowed whatever the callback does; it only observes it.
    webkit_policy_decision_use(decision);
    return TRUE;
}

GtkWindow* new_window(const std::string& label, const std::string& title, WebKitWebView* view) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    // In a box, so a menu bar can go above the page.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // Packed at the end with expand and fill, so the view takes all the space left by anything
    // packed at the start.
    gtk_box_pack_end(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect_data(window, "destroy", G_CALLBACK(on_destroy), new WindowTag{label}, free_tag,
                          GConnectFlags{});
    g_signal_connect(view, "close", G_CALLBACK(on_view_close), nullptr);
    return GTK_WINDOW(window);
}

}  // namespace

void create_configured_window(const WindowConfig& config) {
    ShellState& state = *shell_state();
    // Only the main window's view comes under automation control, and only when the shell runs
    // under automation.
    bool controlled = state.automation && config.label == state.main_label;
    WebKitWebView* view = make_web_view(controlled);
    GtkWindow* window = new_window(config.label, config.title, view);

    gtk_window_set_default_size(window, config.width, config.height);
    if (config.min_width > 0 || config.min_height > 0) {
        GdkGeometry hints{};
        hints.min_width = config.min_width;
        hints.min_height = config.min_height;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(window, config.decorations);
    // Any other value leaves the application-wide setting untouched; a later window with a theme
    // overrides an earlier one.
    if (config.theme == "dark" || config.theme == "light") {
        // GTK 3 has one theme for the application; the web view follows it
        // for prefers-color-scheme.
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", config.theme == "dark",
                     nullptr);
    }

    // Registered before the load starts, so load events for this view already find its label. A
    // configured window gets no navigation or close callback.
    state.windows[config.label] = WindowEntry{window, view, {}, {}};
    // The configured url is resolved through page_address against the embedded pages; second
    // windows load their address as given.
    const std::string url = page_address(state.context.pages, config.url);
    webkit_web_view_load_uri(view, url.c_str());
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
}

Result<void> open_second_window(WindowRequest request) {
    ShellState* state = shell_state();
    if (state == nullptr) return fail("the shell is not running");
    if (state->windows.contains(request.label)) {
        return fail("a window labelled `" + request.label + "` is already open");
    }
    auto address = parse_web_address(request.url);
    if (!address) return fail("invalid window address `" + request.url + "`: " + address.error());

    // Under test the automation reaches this window's page too.
    WebKitWebView* view = make_web_view(state->automation);
    GtkWindow* window = new_window(request.label, request.title, view);
    gtk_window_set_default_size(window, request.width, request.height);
    // This tag is separate from the destroy tag, and each is freed with its own connection.
    g_signal_connect_data(view, "decide-policy", G_CALLBACK(on_decide_policy), new WindowTag{request.label},
                          free_tag, GConnectFlags{});
    state->windows[request.label] =
        WindowEntry{window, view, std::move(request.on_navigation), std::move(request.on_closed)};
    webkit_web_view_load_uri(view, request.url.c_str());
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
    return {};
}

void close_window(std::string_view label) {
    ShellState* state = shell_state();
    if (state == nullptr) return;
    auto it = state->windows.find(label);
    // Destroying triggers on_destroy, which erases the entry; an unknown label is ignored.
    if (it != state->windows.end()) gtk_widget_destroy(GTK_WIDGET(it->second.window));
}

std::string label_of(WebKitWebView* view) {
    ShellState* state = shell_state();
    if (state == nullptr) return {};
    for (const auto& [label, entry] : state->windows) {
        if (entry.view == view) return label;
    }
    return {};
}

GtkWindow* window_of(WebKitWebView* view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    // gtk_widget_get_toplevel returns the widget itself when it has no toplevel, so a view not yet
    // in a window gives null.
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace kestrovane::shell::gtk
