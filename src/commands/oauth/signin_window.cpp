#include "commands/oauth/signin_window.hpp"

#include <memory>

#include <asio/this_coro.hpp>

#include "commands/oauth/authorization_address.hpp"
#include "commands/oauth/code_channel.hpp"
#include "commands/oauth/navigation_check.hpp"

namespace kestrovane {

namespace {

// The slot travels with the window's callbacks only, so the sending end goes
// away with the window. The close callback empties it as well, in case the
// shell keeps the navigation callback a little longer than the web view.
WindowRequest signin_window(std::string url, CodeSender sender) {
    auto slot = std::make_shared<CodeSlot>(std::move(sender));
    WindowRequest request;
    request.label = std::string(signin_window_label);
    request.title = "Sign in with Microsoft";
    request.width = 480;
    request.height = 640;
    request.url = std::move(url);
    request.on_navigation = [slot](const std::string& address) { check_navigation(*slot, address); };
    request.on_closed = [slot] { slot->take(); };
    return request;
}

}  // namespace

Task<Result<std::string>> receive_auth_code(Runtime& runtime, const AppHandle& app, const Settings& settings) {
    auto url = authorization_url(settings);
    if (!url) co_return url.failure();

    auto [sender, receiver] = make_code_channel(co_await asio::this_coro::executor);
    if (!app.open_window) co_return fail("Failed to create login window: this build cannot open windows");
    // Building the window waits for the event loop; the blocking pool does
    // that waiting, not a worker.
    auto open = [&app, request = signin_window(std::move(*url), std::move(sender))]() mutable {
        return app.open_window(std::move(request));
    };
    auto opened = co_await runtime.run_blocking(std::move(open));
    if (!opened) co_return fail("Failed to create login window: " + opened.error());

    CodeWait wait = co_await receiver.receive(settings.signin_wait);
    switch (wait.outcome) {
    case CodeWait::Outcome::code:
        if (app.close_window) app.close_window(std::string(signin_window_label));
        co_return std::move(wait.code);
    case CodeWait::Outcome::closed: co_return fail("Failed to receive auth code");
    case CodeWait::Outcome::timed_out: break;
    }
    co_return fail("Login timed out after 3 minutes");
}

}  // namespace kestrovane
