// What the shell lends to the commands that need the running application.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/result.hpp"

namespace kestrovane {

// A second window showing an external page (the sign-in window).
struct WindowRequest {
    std::string label;  // unique among open windows; "main" is taken
    std::string title;
    int width = 800;    // inner size, logical pixels
    int height = 600;
    std::string url;    // an http or https address
    // Every navigation the window's web view is about to start, with its whole
    // address (server redirects included); always allowed. Runs on the
    // event-loop thread. Released, with everything it holds, when the window
    // goes away.
    std::function<void(const std::string& url)> on_navigation;
    // Once, on the event-loop thread, after the window and its web view are
    // gone (on_navigation has been released by then).
    std::function<void()> on_closed;
};

struct AppHandle {
    // The application's resource folder: the folder that holds the executable.
    // The preset mod's files lie in its `resources` folder.
    std::function<Result<std::filesystem::path>()> resource_dir;

    // Opens a window; from any thread, returning once the event loop has built
    // it. Fails when a window with that label is open or the address is not
    // http or https.
    std::function<Result<void>(WindowRequest request)> open_window;

    // Asks the event loop to close the window with that label; from any
    // thread, returns at once. A label that is not open is ignored.
    std::function<void(const std::string& label)> close_window;
};

}  // namespace kestrovane
