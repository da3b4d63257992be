/*
 * Receives page messages from the script-message handler, checks them and routes each one to a
 * shell operation or to the program's command handler, answering through the message's reply.
 * on_message parses the call, requires the run key, builds the Caller from the view's label and
 * URI, and makes a Responder. run_operation then enforces the capability and finds the facility
 * operation. Replies, the release of WebKit objects and call_page's events go through the event
 * loop. drop_page_callbacks removes a window's listeners and resource callbacks.
 */
#include "shell/gtk/bridge.hpp"

#include <cstdio>
#include <memory>

#include "shell/capability.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/web_view.hpp"
#include "shell/gtk/windows.hpp"
#include "shell/menu_model.hpp"
#include "shell/page_call.hpp"

namespace kestrovane::shell::gtk {

namespace {

// The page's pending promise. Its WebKit objects are released on the event
// loop, whichever thread lets go of it last.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::uint64_t id;

    // Takes its own references to the reply and the context, so both stay valid after the message
    // handler returns.
    PendingReply(WebKitScriptMessageReply* r, JSCContext* c, std::uint64_t i)
        : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))), id(i) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    // The pointers are copied into locals because the queued lambda runs after this object is
    // gone; the unrefs happen on the event loop.
    ~PendingReply() {
        auto* reply_ = reply;
        auto* context_ = context;
        on_event_loop([reply_, context_] {
            webkit_script_message_reply_unref(reply_);
            g_object_unref(context_);
        });
    }
};

Responder page_responder(WebKitScriptMessageReply* reply, JSCContext* context, std::uint64_t id) {
    // Shared so that every copy of the Responder uses one PendingReply, whose WebKit references
    // are released when the last copy lets go.
    auto pending = std::make_shared<PendingReply>(reply, context, id);
    return Responder([pending](Answer answer) {
        // The answer may arrive on any thread, so the reply text, built by answer_text with the
        // call's id, is returned on the event loop.
        on_event_loop([pending, answer = std::move(answer)] {
            const std::string text = answer_text(pending->id, answer);
            JSCValue* value = jsc_value_new_string(pending->context, text.c_str());
            webkit_script_message_reply_return_value(pending->reply, value);
            g_object_unref(value);
        });
    });
}

WebKitWebView* view_of(WebKitUserContentManager* manager) {
    // Linear scan over the windows; a manager that no window uses gives null.
    for (const auto& [label, entry] : shell_state()->windows) {
        if (webkit_web_view_get_user_content_manager(entry.view) == manager) return entry.view;
    }
    return nullptr;
}

void run_operation(const Caller& caller, PageCall& call, WebKitWebView* view, const Responder& respond) {
    ShellState& state = *shell_state();
    // The capability is checked before the lookup, so a name missing from the capability gets the
    // ACL refusal rather than unsupported.
    if (!permits(state.context.capability, caller, call.name)) {
        respond.reject(acl_refusal(call.name));
        return;
    }
    // Splits at the first dot: "window.minimize" gives facility "window" and operation "minimize".
    const std::size_t dot = call.name.find('.');
    const Facility* facility = state.find_facility(std::string_view(call.name).substr(0, dot));
    const std::string_view operation_name = std::string_view(call.name).substr(dot + 1);
    const Operation* operation = nullptr;
    if (facility != nullptr) {
        // If two operations share a name, the last one wins.
        for (const Operation& candidate : facility->operations) {
            if (candidate.name == operation_name) operation = &candidate;
        }
    }
    if (operation == nullptr) {
        respond.reject(unsupported(call.name));
        return;
    }
    // The arguments are moved into the ShellCall; `call` is not read again afterwards.
    ShellCall shell_call{call.name, std::move(call.args), window_of(view), view, respond};
    operation->run(shell_call);
}

gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
    ShellState* state = shell_state();
    WebKitWebView* view = state != nullptr ? view_of(manager) : nullptr;
    // Messages from a view no window owns, or whose value is not a string, are dropped without a
    // reply.
    if (view == nullptr || !jsc_value_is_string(value)) return TRUE;

    // jsc_value_to_string returns a newly allocated string, freed with g_free once it has been
    // parsed.
    char* text = jsc_value_to_string(value);
    auto call = parse_page_call(text);
    g_free(text);
    if (!call) {
        std::fprintf(stderr, "kestrovane: dropped a call from a page: %s\n", call.error().c_str());
        return TRUE;
    }
    // A call with no key, or with a different key, is logged to stderr and dropped.
    if (!call->key || *call->key != state->run_key) {
        std::fprintf(stderr, "kestrovane: dropped a call of %s without the run key\n", call->name.c_str());
        return TRUE;
    }

    const std::string label = label_of(view);
    const char* view_uri = webkit_web_view_get_uri(view);
    // A null view URI is passed as an empty string to from_own_page, together with the page
    // source's origin.
    const Caller caller{label, from_own_page(*call, view_uri != nullptr ? view_uri : "", state->context.pages.origin)};
    Responder respond = page_responder(reply, jsc_value_get_context(value), call->id);

    // Shell operations go through the capability. Any other name is a program command, which only
    // the main window's own pages may run, and which needs a handler to be set.
    if (names_shell_operation(call->name)) {
        run_operation(caller, *call, view, respond);
    } else if (!caller.own_page || label != state->main_label) {
        // Program commands are not in the capability; only the main window's
        // own pages may call them.
        respond.reject(acl_refusal(call->name));
    } else if (state->handler == nullptr) {
        respond.reject("Command " + call->name + " not found");
    } else {
        // The handler gets the moved arguments, the call's bytes and the responder, plus the
        // state's command services.
        state->handler(Invocation{call->name, std::move(call->args), call->bytes, respond}, state->command_services());
    }
    return TRUE;
}

}  // namespace

void connect_bridge(WebKitUserContentManager* manager) {
    // Registered in relay_world, so only scripts running in that world can post to the handler.
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, message_handler, relay_world);
    g_signal_connect(manager, "script-message-with-reply-received::kestrovane", G_CALLBACK(on_message), nullptr);
}

void call_page(WebKitWebView* view, std::uint32_t handler, const json::Value& value) {
    const json::Value message{{"handler", handler}, {"value", value}};
    // The message is turned into text and then encoded again as a JSON string, so the event's
    // detail is a quoted string literal holding the message's JSON.
    const std::string script = "window.dispatchEvent(new CustomEvent('kestrovane:callback', {detail: " +
                               json::to_text(json::Value(json::to_text(message))) + "}));";
    // Runs in relay_world with no completion callback, so the result of the script is not read.
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, relay_world, nullptr, nullptr, nullptr, nullptr);
}

void drop_page_callbacks(const std::string& label) {
    ShellState& state = *shell_state();
    // Removes every event listener registered under the window's label, then the resource
    // callbacks of that label.
    std::erase_if(state.listeners, [&](const EventListener& listener) { return listener.label == label; });
    drop_callbacks(state.resources, label);
}

}  // namespace kestrovane::shell::gtk
