// The desktop shell: hosts the front end in the system web view, serves the
// embedded files, creates the configured windows, routes the pages' calls to
// the program's invoke handler or to the shell's facilities (checked against
// the capability), and holds the program's managed state.
//
//     shell::Builder builder;                  // the built-in facilities
//     builder.facility(shell::opener_facility());
//     builder.manage(http_client);             // once per type
//     builder.invoke_handler(dispatch);
//     Failure why = std::move(builder).run(std::move(context));
//
// The platform's web-view details stay behind this header.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/result.hpp"
#include "core/invocation.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "shell/context.hpp"

namespace kestrovane::shell {

// One call of a facility operation; defined by the platform layer.
struct ShellCall;

struct Operation {
    std::string_view name;
    void (*run)(ShellCall& call);
};

// A facility: its name (the part before the dot of a call name), the
// operations this shell implements, and the name of a shell script (see
// shell_scripts()) it places into every one of the application's own pages, if any.
struct Facility {
    std::string_view name;
    std::span<const Operation> operations;
    std::string_view page_script;
};

using InvokeHandler = void (*)(Invocation invocation, Services& services);

class Builder {
public:
    // Starts with the shell's built-in facilities (application, events,
    // images, menus, paths, resources, tray, web view, window).
    Builder();

    Builder& facility(const Facility& facility);

    // The program's state, one object per type; a second one of a type fails.
    template <class T>
    Result<void> manage(std::shared_ptr<T> state) {
        return manage_erased(std::type_index(typeid(T)), std::move(state), typeid(T).name());
    }

    Builder& invoke_handler(InvokeHandler handler);

    // The service settings commands receive (the compiled ones unless set).
    Builder& settings(Settings settings);

    // Lets WebDriver drive the main web view: the end-to-end build's start-up
    // alone turns this on. Without it the shell also drops the inspector
    // variables from its environment, so no inspector port opens.
    Builder& automation(bool allowed) {
        automation_ = allowed;
        return *this;
    }

    // Completes the shell's set-up, creates the configured windows and runs
    // the event loop. Does not return while the shell runs: the process ends
    // when the last window has closed. Returns only when the shell cannot be
    // started, with the reason.
    Failure run(AppContext context) &&;

    // Read by the platform layer.
    const std::vector<Facility>& facilities() const { return facilities_; }
    std::shared_ptr<void> managed(std::type_index type) const;
    const std::map<std::type_index, std::shared_ptr<void>>& managed_state() const { return managed_; }
    InvokeHandler handler() const { return handler_; }
    const Settings& service_settings() const { return settings_; }
    bool automation_allowed() const { return automation_; }

private:
    Result<void> manage_erased(std::type_index type, std::shared_ptr<void> state, const char* name);

    std::vector<Facility> facilities_;
    std::map<std::type_index, std::shared_ptr<void>> managed_;
    InvokeHandler handler_ = nullptr;
    Settings settings_ = compiled_settings();
    bool automation_ = false;
};

// The facilities the program registers.
Facility opener_facility();  // opening addresses with the desktop's default handler
Facility dialog_facility();  // message and file dialogs
Facility fs_facility();      // file-system access from the page, within its scope

// "{call} is not supported by this shell": granted operations it lacks.
std::string unsupported(std::string_view call);

}  // namespace kestrovane::shell
