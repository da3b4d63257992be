/*
 * Builder gathers the shell's starting set: built-in and added facilities, one invoke handler,
 * settings, and type-keyed shared state held type-erased. Each setter returns the builder so calls
 * chain.
 */
#include "shell/shell.hpp"

namespace kestrovane::shell {

// The built-in facilities, in the platform layer.
Facility builtin_app_facility();
Facility builtin_event_facility();
Facility builtin_image_facility();
Facility builtin_menu_facility();
Facility builtin_path_facility();
Facility builtin_resources_facility();
Facility builtin_tray_facility();
Facility builtin_webview_facility();
Facility builtin_window_facility();

// Each builder starts with the nine built-in facilities; facility() appends after them in call
// order.
Builder::Builder()
    : facilities_{
          builtin_app_facility(),
          builtin_event_facility(),
          builtin_image_facility(),
          builtin_menu_facility(),
          builtin_path_facility(),
          builtin_resources_facility(),
          builtin_tray_facility(),
          builtin_webview_facility(),
          builtin_window_facility(),
      } {}

Builder& Builder::facility(const Facility& facility) {
    facilities_.push_back(facility);
    return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
    handler_ = handler;
    return *this;
}

Builder& Builder::settings(Settings settings) {
    settings_ = std::move(settings);
    return *this;
}

Result<void> Builder::manage_erased(std::type_index type, std::shared_ptr<void> state, const char* name) {
    // Registering a type twice fails and keeps the first state; `name` feeds only the message.
    if (managed_.contains(type)) return fail(std::string("state of type ") + name + " is already managed");
    managed_.emplace(type, std::move(state));
    return {};
}

std::shared_ptr<void> Builder::managed(std::type_index type) const {
    auto it = managed_.find(type);
    // An unmanaged type answers null.
    return it == managed_.end() ? nullptr : it->second;
}

// For example, "tray" gives "tray is not supported by this shell".
std::string unsupported(std::string_view call) { return std::string(call) + " is not supported by this shell"; }

}  // namespace kestrovane::shell
