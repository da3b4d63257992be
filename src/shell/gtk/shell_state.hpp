// The running shell's state on the event-loop thread: the context, the
// facilities, the windows and what commands are given. One instance, made by
// Builder::run; touched only on the event-loop thread unless noted.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/app_handle.hpp"
#include "core/runtime.hpp"
#include "core/services.hpp"
#include "shell/context.hpp"
#include "shell/resource_table.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell::gtk {

struct WindowEntry {
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    std::function<void(const std::string&)> on_navigation;
    std::function<void()> on_closed;
};

// A page's listener for one event, in the web view of window `label`;
// `handler` is the page's callback id.
struct EventListener {
    std::uint32_t id = 0;
    std::string event;
    std::string label;
    std::uint32_t handler = 0;
};

struct ShellState {
    AppContext context;
    std::vector<Facility> facilities;
    std::map<std::type_index, std::shared_ptr<void>> managed;
    InvokeHandler handler = nullptr;
    Settings settings;
    std::string run_key;
    bool automation = false;

    WebKitWebContext* web_context = nullptr;
    std::string main_label;
    std::map<std::string, WindowEntry, std::less<>> windows;
    // What happens once the last window has gone (the event loop ends).
    std::function<void()> all_windows_closed;

    // What the pages made through the facilities.
    ResourceTable resources;
    std::map<std::string, ResourceId, std::less<>> window_menus;  // by window label
    std::vector<EventListener> listeners;
    std::uint32_t next_listener = 1;

    // Made when the first program command arrives.
    std::unique_ptr<Runtime> runtime;
    std::optional<Services> services;

    Services& command_services();
    const Facility* find_facility(std::string_view name) const;
};

// Null before Builder::run has set the shell up.
ShellState* shell_state();
// Also makes the calling thread the event-loop thread.
void set_shell_state(std::unique_ptr<ShellState> state);
bool on_event_loop_thread();

// Sets the shell up and opens the configured windows, without running the
// event loop: Builder::run, and tests that drive the loop themselves.
Result<void> start_shell(const Builder& builder, AppContext context);

// The handle the shell lends to commands (resource folder, windows).
AppHandle make_app_handle();

// Runs `job` on the event-loop thread: at once when called there, else
// posted to the loop. Safe from any thread.
void on_event_loop(std::function<void()> job);

}  // namespace kestrovane::shell::gtk
