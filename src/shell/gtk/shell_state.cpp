/*
 * Holds the process's single shell state and the identity of the thread that installed it, which
 * is treated as the event-loop thread. Work from other threads reaches that thread through
 * on_event_loop, which queues a heap-allocated job on GLib's default main context. The app
 * handle's window operations use it, and open_window blocks its caller on a promise until the loop
 * has opened the window. Command services are built on first use and reused afterwards.
 */
#include "shell/gtk/shell_state.hpp"

#include <atomic>
#include <future>
#include <thread>

#include "http/client.hpp"
#include "platform/executable.hpp"
#include "shell/gtk/windows.hpp"

namespace kestrovane::shell::gtk {

namespace {

std::unique_ptr<ShellState> the_state;
// This is atomic because on_event_loop_thread reads it from any thread.
std::atomic<std::thread::id> loop_thread{};

gboolean run_job(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    // Each job runs once and its source is then removed.
    return G_SOURCE_REMOVE;
}

// The destroy notify frees the job after it runs, or when the source is removed without running
// it.
void delete_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

ShellState* shell_state() { return the_state.get(); }

void set_shell_state(std::unique_ptr<ShellState> state) {
    the_state = std::move(state);
    // Whichever thread installs the state counts as the loop thread, so this must be called on the
    // thread that runs gtk_main.
    loop_thread = std::this_thread::get_id();
}

bool on_event_loop_thread() { return std::this_thread::get_id() == loop_thread.load(); }

Services& ShellState::command_services() {
    // The runtime and services are built at the first call; later calls return the same object.
    if (!services) {
        runtime = std::make_unique<Runtime>();
        auto http = std::static_pointer_cast<http::Client>(managed[std::type_index(typeid(http::Client))]);
        services.emplace(Services{*runtime, std::move(http), make_app_handle(), settings});
    }
    return *services;
}

const Facility* ShellState::find_facility(std::string_view name) const {
    for (const auto& facility : facilities) {
        if (facility.name == name) return &facility;
    }
    return nullptr;
}

void on_event_loop(std::function<void()> job) {
    if (on_event_loop_thread()) {
        job();
        return;
    }
    // Always queued: g_main_context_invoke would run the job on this thread
    // whenever the loop is not iterating at that moment.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_job, new std::function<void()>(std::move(job)), delete_job);
}

AppHandle make_app_handle() {
    AppHandle app;
    // The folder of the executable; the preset mod's files lie in its `resources`.
    app.resource_dir = [] { return platform::executable_dir(); };
    app.open_window = [](WindowRequest request) -> Result<void> {
        // On the loop thread the window opens directly, because waiting there would block the very
        // loop that must run the queued job.
        if (on_event_loop_thread()) return open_second_window(std::move(request));
        auto opened = std::make_shared<std::promise<Result<void>>>();
        auto result = opened->get_future();
        on_event_loop([opened, request = std::move(request)]() mutable {
            opened->set_value(open_second_window(std::move(request)));
        });
        // The calling thread blocks until the loop thread has opened the window and set the
        // result.
        return result.get();
    };
    app.close_window = [](const std::string& label) {
        // Closing is queued without waiting, and the caller gets no result.
        on_event_loop([label] { close_window(label); });
    };
    return app;
}

}  // namespace kestrovane::shell::gtk
