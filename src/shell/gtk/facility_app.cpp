// Application information, from the product identity of the configuration.
#include <string>

#include "shell/call_args.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

const AppConfig& config() { return gtk::shell_state()->context.config; }

void version(ShellCall& call) { call.respond.resolve(config().version); }
void name(ShellCall& call) { call.respond.resolve(config().product_name); }
void identifier(ShellCall& call) { call.respond.resolve(config().identifier); }

// The shell is built into the program; what varies under it is the web view.
void shell_version(ShellCall& call) {
    call.respond.resolve(std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
                         "." + std::to_string(webkit_get_micro_version()));
}

// The program runs from its own folder, not from an installer's package.
void bundle_type(ShellCall& call) { call.respond.resolve(nullptr); }

void register_listener(ShellCall& call) {
    call.respond.resolve(ignored("Application-level listeners (the back button) exist only on Android"));
}

void remove_listener(ShellCall& call) {
    call.respond.resolve(ignored("Application-level listeners (the back button) exist only on Android"));
}

void supports_multiple_windows(ShellCall& call) { call.respond.resolve(true); }

constexpr Operation operations[] = {
    {"version", version},
    {"name", name},
    {"shell_version", shell_version},
    {"identifier", identifier},
    {"bundle_type", bundle_type},
    {"register_listener", register_listener},
    {"remove_listener", remove_listener},
    {"supports_multiple_windows", supports_multiple_windows},
};

}  // namespace

Facility builtin_app_facility() { return Facility{"app", operations, {}}; }

}  // namespace kestrovane::shell
