#include "app/startup.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "commands/minecraft/leftover_files.hpp"
#include "core/router.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"
#include "shell/shell.hpp"

#ifdef KESTROVANE_E2E
#include "e2e/e2e_settings.hpp"
#endif

namespace kestrovane {

namespace {

constexpr std::size_t startup_stack = 8 * 1024 * 1024;

[[noreturn]] void fatal(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::exit(101);
}

struct ContextJob {
    const shell::FileSet* files;
    std::span<const shell::ShellScript> scripts;
    std::optional<Result<shell::AppContext>> result;
};

void* build_context_thread(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    try {
        job->result.emplace(build_context(*job->files, job->scripts));
    } catch (const std::exception& e) {
        job->result.emplace(fail(e.what()));
    }
    return nullptr;
}

// Builds the context on a thread of its own with an 8 MiB stack and waits for it.
shell::AppContext build_context_on_startup_thread() {
    ContextJob job{&shell::frontend_file_set(), shell::shell_scripts(), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, startup_stack);
    pthread_t thread{};
    if (error == 0) error = pthread_create(&thread, &attributes, build_context_thread, &job);
    pthread_attr_destroy(&attributes);
    if (error != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
    pthread_join(thread, nullptr);
    if (!job.result) fatal("Building the application context failed");
    if (!*job.result) fatal("Building the application context failed: " + job.result->error());
    return std::move(job.result->value());
}

}  // namespace

void run() {
    // 1. The shared HTTP client, before anything else.
    auto client = http::make_client(http::ClientOptions{std::chrono::seconds(10), std::chrono::seconds(5)});
    if (!client) fatal("Failed to create HTTP client: " + client.error());

    // 2. to 5. The shell with its facilities, the managed state and the router.
    shell::Builder builder;
    builder.facility(shell::opener_facility()).facility(shell::dialog_facility()).facility(shell::fs_facility());
    if (auto managed = builder.manage(std::move(*client)); !managed) fatal("Kestrovane cannot run: " + managed.error());
    builder.invoke_handler(dispatch);
#ifdef KESTROVANE_E2E
    // The end-to-end build only: tests point the services at 127.0.0.1 and
    // drive the main window through WebDriver.
    builder.settings(e2e_settings_from_env(compiled_settings())).automation(e2e_automation_from_env());
#endif

    // What an install or a download cut off by the system left behind.
    remove_leftover_temporaries();

    // 6. The application context, built on the start-up thread.
    shell::AppContext context = build_context_on_startup_thread();

    // 7. The event loop; it returns only when the shell could not start.
    Failure failure = std::move(builder).run(std::move(context));
    fatal("Kestrovane cannot run: " + failure.message);
}

}  // namespace kestrovane
