// A small, real stand-in for the shell's second-window contract: windows live
// on an event-loop thread of their own, open_window returns once that thread
// has "built" the window, navigation callbacks run there, and closing a
// window releases its navigation callback before on_closed runs. Tests play
// the web view (navigate) and the user (close_by_user).
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "core/app_handle.hpp"
#include "support/generous_wait.hpp"

namespace kestrovane::testing {

struct WindowShown {
    std::string label;
    std::string title;
    int width = 0;
    int height = 0;
    std::string url;
};

class FakeWindows {
public:
    FakeWindows() : work_(asio::make_work_guard(loop_)), thread_([this] { loop_.run(); }) {}

    ~FakeWindows() {
        on_loop([this] {
            while (!windows_.empty()) destroy(windows_.begin()->first);
        });
        work_.reset();
        thread_.join();
    }

    FakeWindows(const FakeWindows&) = delete;
    FakeWindows& operator=(const FakeWindows&) = delete;

    AppHandle handle() {
        AppHandle app;
        app.open_window = [this](WindowRequest request) { return open(std::move(request)); };
        app.close_window = [this](const std::string& label) {
            {
                std::lock_guard guard(mutex_);
                close_requests_.push_back(label);
            }
            asio::post(loop_, [this, label] { destroy(label); });
        };
        return app;
    }

    // Waits (at most a generous while) until the window is open or closed.
    bool wait_open(const std::string& label) { return wait([&] { return shown_.count(label) != 0; }); }
    bool wait_closed(const std::string& label) { return wait([&] { return shown_.count(label) == 0; }); }

    bool is_open(const std::string& label) {
        std::lock_guard guard(mutex_);
        return shown_.count(label) != 0;
    }
    std::optional<WindowShown> shown(const std::string& label) {
        std::lock_guard guard(mutex_);
        auto it = shown_.find(label);
        if (it == shown_.end()) return std::nullopt;
        return it->second;
    }
    std::vector<WindowShown> opened() {
        std::lock_guard guard(mutex_);
        return opened_;
    }
    std::vector<std::string> close_requests() {
        std::lock_guard guard(mutex_);
        return close_requests_;
    }

    // The web view is about to load `url`; false when no such window is open.
    bool navigate(const std::string& label, const std::string& url) {
        return on_loop([&] {
            auto it = windows_.find(label);
            if (it == windows_.end()) return false;
            if (it->second.on_navigation) it->second.on_navigation(url);
            return true;
        });
    }

    // The user closes the window with its close button.
    void close_by_user(const std::string& label) {
        on_loop([&] { destroy(label); });
    }

private:
    struct Window {
        std::function<void(const std::string&)> on_navigation;
        std::function<void()> on_closed;
    };

    template <class F>
    auto on_loop(F job) -> decltype(job()) {
        std::packaged_task<decltype(job())()> task(std::move(job));
        auto done = task.get_future();
        asio::post(loop_, [&task] { task(); });
        return done.get();
    }

    Result<void> open(WindowRequest request) {
        return on_loop([&]() -> Result<void> {
            if (windows_.count(request.label) != 0) {
                return fail("a window labelled `" + request.label + "` is already open");
            }
            if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
                return fail("only http and https pages may open in a window");
            }
            WindowShown shown{request.label, request.title, request.width, request.height, request.url};
            windows_[request.label] = Window{std::move(request.on_navigation), std::move(request.on_closed)};
            {
                std::lock_guard guard(mutex_);
                shown_[shown.label] = shown;
                opened_.push_back(shown);
            }
            changed_.notify_all();
            return {};
        });
    }

    // As the shell does: the web view and its navigation callback go first,
    // then on_closed runs once.
    void destroy(const std::string& label) {
        auto it = windows_.find(label);
        if (it == windows_.end()) return;
        Window window = std::move(it->second);
        windows_.erase(it);
        window.on_navigation = nullptr;
        {
            std::lock_guard guard(mutex_);
            shown_.erase(label);
        }
        changed_.notify_all();
        if (window.on_closed) window.on_closed();
    }

    template <class Predicate>
    bool wait(Predicate done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kestrovane::testing::generous_wait, done);
    }

    asio::io_context loop_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::map<std::string, Window> windows_;  // touched on the loop thread only

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, WindowShown> shown_;
    std::vector<WindowShown> opened_;
    std::vector<std::string> close_requests_;

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace kestrovane::testing
