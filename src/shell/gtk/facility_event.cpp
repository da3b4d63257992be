// Events between the application's pages: a page listens under an event
// name with a callback it registered with the bridge; an emitted event goes
// to every listener of that name, or only to those of one window. A page's
// listeners go with the page (see drop_page_callbacks).
#include <algorithm>

#include "shell/call_args.hpp"
#include "shell/gtk/bridge.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/windows.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

bool valid_event_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return g_ascii_isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

Result<std::string> event_name(const CallArgs& args) {
    auto name = args.text("event");
    if (!name) return name;
    if (!valid_event_name(*name)) {
        return args.wrong("event", "may hold only letters, digits, `-`, `/`, `:` and `_`");
    }
    return name;
}

// To the listeners of `event`, in the window `label` only when one is named.
void emit_event(const std::string& event, const json::Value& payload, const std::string* label) {
    gtk::ShellState& state = *gtk::shell_state();
    // Listeners of windows that have gone go with them.
    std::erase_if(state.listeners, [&](const gtk::EventListener& l) { return !state.windows.contains(l.label); });
    for (const gtk::EventListener& listener : state.listeners) {
        if (listener.event != event || (label != nullptr && listener.label != *label)) continue;
        const json::Value event_value{{"event", listener.event}, {"id", listener.id}, {"payload", payload}};
        gtk::call_page(state.windows.find(listener.label)->second.view, listener.handler, event_value);
    }
}

json::Value payload_of(const CallArgs& args) {
    const json::Value* payload = args.find("payload");
    return payload != nullptr ? *payload : json::Value(nullptr);
}

void listen(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto event = event_name(args);
    if (!event) return call.respond.reject(event.error());
    auto handler = args.id("handler");
    if (!handler) return call.respond.reject(handler.error());
    gtk::ShellState& state = *gtk::shell_state();
    const std::uint32_t id = state.next_listener++;
    state.listeners.push_back(gtk::EventListener{id, *event, gtk::label_of(call.view), *handler});
    call.respond.resolve(id);
}

void unlisten(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto event = event_name(args);
    if (!event) return call.respond.reject(event.error());
    auto id = args.id("eventId");
    if (!id) return call.respond.reject(id.error());
    std::erase_if(gtk::shell_state()->listeners,
                  [&](const gtk::EventListener& l) { return l.id == *id && l.event == *event; });
    call.respond.resolve(nullptr);
}

void emit(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto event = event_name(args);
    if (!event) return call.respond.reject(event.error());
    emit_event(*event, payload_of(args), nullptr);
    call.respond.resolve(nullptr);
}

// The target is a window's label, or an object naming it as `label`.
void emit_to(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto event = event_name(args);
    if (!event) return call.respond.reject(event.error());
    const json::Value* target = args.find("target");
    if (target != nullptr && target->is_object()) target = CallArgs(call.name, *target).find("label");
    if (target == nullptr || !target->is_string()) {
        return call.respond.reject(args.wrong("target", "must be a window's label").message);
    }
    const std::string label = target->get<std::string>();
    if (!gtk::shell_state()->windows.contains(label)) {
        return call.respond.reject("There is no window labelled `" + label + "`");
    }
    emit_event(*event, payload_of(args), &label);
    call.respond.resolve(nullptr);
}

constexpr Operation operations[] = {
    {"emit", emit},
    {"emit_to", emit_to},
    {"listen", listen},
    {"unlisten", unlisten},
};

}  // namespace

Facility builtin_event_facility() { return Facility{"event", operations, {}}; }

}  // namespace kestrovane::shell
