// Builder::run on GTK 3 and WebKitGTK: the shell's set-up and event loop.
#include <sodium.h>

#include <cstdio>
#include <cstdlib>

#include "platform/folders.hpp"
#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/windows.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// Draws 16 random bytes and returns them as 32 lowercase hex characters. It relies on sodium_init
// having succeeded, which start_shell checks before calling it.
std::string new_run_key() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // The buffer holds two characters per byte plus the terminating null.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Web storage and caches in a fixed folder of the application's data, so
// what the front end keeps survives restarts.
WebKitWebsiteDataManager* website_data_manager() {
    auto config = platform::require_config_dir();
    if (!config) {
        std::fprintf(stderr, "kestrovane: %s; web storage will not be kept\n", config.error().c_str());
        // An ephemeral manager keeps web storage in memory only, so the shell still runs without a
        // config folder.
        return webkit_website_data_manager_new_ephemeral();
    }
    const std::string base = (platform::app_data_dir(*config) / "webview").string();
    const std::string cache = (platform::app_data_dir(*config) / "webview" / "cache").string();
    return webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(),
                                           nullptr);
}

void set_default_icon(const WindowIcon& icon) {
    // An icon whose buffer is not width times height times 4 bytes is skipped, e.g. 32 by 32 needs
    // 4096 bytes.
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
    // The pixbuf borrows the icon's pixels with no destroy function; the icon passed in is the one
    // held in the shell state, which outlives it.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                 icon.height, icon.width * 4, nullptr, nullptr);
    gtk_window_set_default_icon(pixbuf);
    g_object_unref(pixbuf);
}

}  // namespace

Result<void> gtk::start_shell(const Builder& builder, AppContext context) {
    if (context.config.app.windows.empty()) return fail("the configuration has no window");
    if (context.files == nullptr) return fail("the front end's files are missing");
    const bool automation = builder.automation_allowed();
    // Without automation, gtk::remove_inspector_variables runs before GTK and WebKit are
    // initialized.
    if (!automation) gtk::remove_inspector_variables();
    if (sodium_init() < 0) return fail("no source of random numbers");
    // gtk_init_check reports failure instead of ending the process, so a missing display becomes
    // an error that names DISPLAY.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = g_getenv("DISPLAY");
        return fail(std::string("cannot open display ") +
                    (display != nullptr && *display != 0 ? display : "(DISPLAY is not set)"));
    }

    auto state = std::make_unique<gtk::ShellState>();
    state->context = std::move(context);
    state->facilities = builder.facilities();
    state->managed = builder.managed_state();
    state->handler = builder.handler();
    state->settings = builder.service_settings();
    state->run_key = new_run_key();
    state->automation = automation;
    // The first configured window's label is taken as the main one.
    state->main_label = state->context.config.app.windows.front().label;
    // Quitting the main loop makes gtk_main return in Builder::run.
    state->all_windows_closed = [] { gtk_main_quit(); };

    WebKitWebsiteDataManager* data = website_data_manager();
    state->web_context = webkit_web_context_new_with_website_data_manager(data);
    // The web context keeps the data manager, so this reference is dropped.
    g_object_unref(data);
    gtk::register_app_scheme(state->web_context);
    if (automation) gtk::allow_automation(state->web_context);
    set_default_icon(state->context.icon);

    // The reference is taken before ownership moves into the global; the object itself stays in
    // place, so it stays valid for the loop below.
    gtk::ShellState& running = *state;
    gtk::set_shell_state(std::move(state));
    // Windows are created only after the state is installed, so shell_state() and
    // on_event_loop_thread already answer for this thread during creation.
    for (const WindowConfig& window : running.context.config.app.windows) gtk::create_configured_window(window);
    return {};
}

Failure Builder::run(AppContext context) && {
    if (auto started = gtk::start_shell(*this, std::move(context)); !started) return started.failure();
    gtk_main();
    // The last window has closed. Tasks still running are dropped with the
    // process; nothing is saved.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, so the output streams are flushed just before
    // it.
    std::_Exit(0);
}

}  // namespace kestrovane::shell
