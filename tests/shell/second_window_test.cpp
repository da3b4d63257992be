// The shell for real: a virtual display, the main window with the front end,
// and second windows showing pages of a server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/startup.hpp"
#include "core/router.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"
#include "support/generous_wait.hpp"
#include "support/temp_dir.hpp"
#include "virtual_display.hpp"

// Font configuration and the script engine keep caches for the life of the
// process; they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libjavascriptcoregtk-4.1.so\n";
}

namespace {

using namespace kestrovane;
using namespace std::chrono_literals;

// Iterates the event loop until `done` holds, or gives up after a generous wait.
bool spin_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kestrovane::testing::generous_wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A page server: /start redirects to /landing, whose page reports to
// /report what it finds of the bridge.
class PageServer {
public:
    PageServer() {
        server_.Get("/start", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/landing?code=abc&state=1");
        });
        server_.Get("/landing", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"(<!doctype html><body><script>
                fetch('/report?' + new URLSearchParams({what: 'bridge', text: typeof window.__KESTROVANE__}));
                </script></body>)",
                            "text/html");
        });
        server_.Get("/report", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            reports_.push_back(req.get_param_value("what") + ": " + req.get_param_value("text"));
            res.set_content("", "text/plain");
        });
        // One request a connection; an idle or pre-opened one holds up the
        // stop at most the keep-alive time-out, which is still ample for a
        // busy web process to send its request in.
        server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(5);
        server_.set_read_timeout(5);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> reports_;
};

class SecondWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = new kestrovane::testing::VirtualDisplay();
        config_home_ = new kestrovane::testing::TempDir();
        setenv("DISPLAY", display_->name().c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_home_->path().c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);

        shell::Builder builder;
        builder.facility(shell::opener_facility()).facility(shell::dialog_facility()).facility(shell::fs_facility());
        builder.invoke_handler(dispatch);
        auto context = build_context(shell::frontend_file_set(), shell::shell_scripts());
        ASSERT_TRUE(context) << context.error();
        auto started = shell::gtk::start_shell(builder, std::move(*context));
        ASSERT_TRUE(started) << started.error();
        shell::gtk::shell_state()->all_windows_closed = [] {};
    }

    static kestrovane::testing::VirtualDisplay* display_;
    static kestrovane::testing::TempDir* config_home_;
    PageServer server_;
    AppHandle app_ = shell::gtk::make_app_handle();
};

kestrovane::testing::VirtualDisplay* SecondWindow::display_ = nullptr;
kestrovane::testing::TempDir* SecondWindow::config_home_ = nullptr;

TEST_F(SecondWindow, SeesEveryNavigationAndGivesItsForeignPagesNoBridge) {
    std::vector<std::string> navigations;
    bool closed = false;
    auto held = std::make_shared<int>(0);  // stands for what the callback keeps alive
    std::weak_ptr<int> watch = held;
    bool released_before_closed = false;

    WindowRequest request{"ms-login", "Sign in", 480, 640, server_.url("/start"),
                          [&navigations, held](const std::string& url) { navigations.push_back(url); },
                          [&] {
                              released_before_closed = watch.expired();
                              closed = true;
                          }};
    held.reset();
    ASSERT_TRUE(app_.open_window(std::move(request)));

    ASSERT_TRUE(spin_until([&] { return server_.reports().size() == 1; })) << "the page did not report";
    EXPECT_EQ(navigations, (std::vector<std::string>{server_.url("/start"), server_.url("/landing?code=abc&state=1")}));
    EXPECT_EQ(server_.reports(), (std::vector<std::string>{"bridge: undefined"}));

    // The window's inner size is the one asked for.
    GtkWindow* window = shell::gtk::shell_state()->windows.at("ms-login").window;
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 640);
    EXPECT_STREQ(gtk_window_get_title(window), "Sign in");

    // A second window of the same label is refused while the first is open.
    auto again = app_.open_window(WindowRequest{"ms-login", "Sign in", 480, 640, server_.url("/start"), {}, {}});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "a window labelled `ms-login` is already open");

    // Closing is asked for from another thread; the callback goes first.
    std::thread([this] { app_.close_window("ms-login"); }).join();
    ASSERT_TRUE(spin_until([&] { return closed; }));
    EXPECT_TRUE(released_before_closed);
    EXPECT_FALSE(shell::gtk::shell_state()->windows.contains("ms-login"));
}

TEST_F(SecondWindow, OpensFromAnyThreadAndRefusesBadRequests) {
    std::atomic<bool> done{false};
    Result<void> opened = fail("not yet");
    std::thread opener([&] {
        opened = app_.open_window(WindowRequest{"other", "Other", 300, 200, server_.url("/landing"), {}, {}});
        done = true;
    });
    ASSERT_TRUE(spin_until([&] { return done.load(); }));
    opener.join();
    EXPECT_TRUE(opened) << opened.error();
    app_.close_window("other");
    ASSERT_TRUE(spin_until([] { return !shell::gtk::shell_state()->windows.contains("other"); }));

    auto main = app_.open_window(WindowRequest{"main", "Main", 300, 200, server_.url("/landing"), {}, {}});
    ASSERT_FALSE(main);
    EXPECT_EQ(main.error(), "a window labelled `main` is already open");

    auto local = app_.open_window(WindowRequest{"files", "Files", 300, 200, "file:///etc/passwd", {}, {}});
    ASSERT_FALSE(local);
    EXPECT_NE(local.error().find("is not an http or https address"), std::string::npos) << local.error();

    app_.close_window("nothing-by-that-name");  // ignored
}

}  // namespace
