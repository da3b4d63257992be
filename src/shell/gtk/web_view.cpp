/*
 * Builds each web view with its own user content manager, loaded in a fixed order with the relay
 * script in the relay world, the bridge script with the run key filled in, and each facility's
 * page script. All of them are limited to the application's own pages. Each view also gets a
 * load-changed handler that drops its window's page callbacks whenever a new page commits.
 */
#include "shell/gtk/web_view.hpp"

#include <cstdio>

#include "shell/gtk/bridge.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/windows.hpp"

namespace kestrovane::shell::gtk {

namespace {

// A linear search by name in which the first match wins. A missing script is reported on stderr
// and yields an empty source, which the caller still adds.
std::string script_source(const ShellState& state, std::string_view name) {
    for (const ShellScript& script : state.context.scripts) {
        if (script.name == name) return std::string(script.source);
    }
    std::fprintf(stderr, "kestrovane: the shell script %.*s is missing\n", static_cast<int>(name.size()), name.data());
    return {};
}

// Only into the application's own pages: a foreign page (a sign-in page, an
// address the window was sent to) must not see the bridge or its run key.
void add_script(WebKitUserContentManager* manager, const std::string& source, const char* world,
                const std::string& own_pages) {
    // WebKit takes a null-terminated list of allowed URL patterns; here it holds only the pattern
    // of the application's pages, and no block list is given.
    const char* const allow[] = {own_pages.c_str(), nullptr};
    WebKitUserScript* script =
        world != nullptr ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                                            allow, nullptr)
                         : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager holds its own reference to the script, so the local one is dropped at once.
    webkit_user_script_unref(script);
}

std::string with_run_key(std::string source, const std::string& key) {
    static constexpr std::string_view placeholder = "__KESTROVANE_RUN_KEY__";
    // Only the first occurrence of the placeholder is replaced; a source without it comes back
    // unchanged.
    if (auto at = source.find(placeholder); at != std::string::npos) source.replace(at, placeholder.size(), key);
    return source;
}

// A reload or a navigation replaced the page: its callbacks are gone with it.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    // The state check covers load events after the shell is gone; label_of gives an empty label
    // for a view no window holds.
    if (event == WEBKIT_LOAD_COMMITTED && shell_state() != nullptr) drop_page_callbacks(label_of(view));
}

}  // namespace

WebKitWebView* make_web_view(bool controlled_by_automation) {
    // Dereferenced without a check: the shell state must be set before any web view is made.
    ShellState& state = *shell_state();
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    const std::string& own_pages = state.context.pages.script_pattern;
    // The relay first, so it listens before the bridge can send.
    add_script(manager, script_source(state, "relay"), relay_world, own_pages);
    add_script(manager, with_run_key(script_source(state, "bridge"), state.run_key), nullptr, own_pages);
    for (const Facility& facility : state.facilities) {
        if (!facility.page_script.empty()) {
            add_script(manager, script_source(state, facility.page_script), nullptr, own_pages);
        }
    }
    connect_bridge(manager);

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", state.web_context,
                                              "user-content-manager", manager, "is-controlled-by-automation",
                                              controlled_by_automation, nullptr));
    // Only this function's reference is released; the view keeps the manager it was built with.
    g_object_unref(manager);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    return view;
}

}  // namespace kestrovane::shell::gtk
