/*
 * Prepares a WebKit context for WebDriver automation. allow_automation turns automation on and,
 * when a session starts, names the application with the product name and the package version. It
 * also answers the session's create-web-view requests with the main window's view.
 * remove_inspector_variables clears two inspector environment variables.
 */
#include "shell/gtk/automation.hpp"

#include "shell/gtk/shell_state.hpp"

namespace kestrovane::shell::gtk {

namespace {

// The session asks for a browsing context: it gets the main window's view.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer) {
    ShellState* state = shell_state();
    // Returns null when there is no shell state or no window under the main label.
    if (state == nullptr) return nullptr;
    auto it = state->windows.find(state->main_label);
    return it == state->windows.end() ? nullptr : it->second.view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
    const ShellState& state = *shell_state();
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, state.context.config.product_name.c_str());
    const SemVer& version = state.context.package.version;
    // The package version parts are cast to the guint64 that WebKit takes.
    webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
                                        static_cast<guint64>(version.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // Connected once per session with no user data; the handler looks up the shell state each time
    // it runs.
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), nullptr);
}

}  // namespace

void remove_inspector_variables() {
    g_unsetenv("WEBKIT_INSPECTOR_SERVER");
    g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

void allow_automation(WebKitWebContext* context) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
}

}  // namespace kestrovane::shell::gtk
