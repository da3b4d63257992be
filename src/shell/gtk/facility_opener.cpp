// Opening addresses with the desktop's default handler, under the link rule.
#include <gio/gio.h>

#include <memory>

#include "shell/gtk/shell_call.hpp"
#include "shell/link_rule.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// The Responder was heap-allocated when the launch began; owning it here frees it after this
// single answer, whether the launch succeeded or failed.
void launched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Responder> respond(static_cast<Responder*>(data));
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri_finish(result, &error)) {
        respond->resolve(nullptr);
    } else {
        // GIO may report failure without an error object, so a fixed message is used then; the
        // error is cleared only after its text has been handed to reject.
        respond->reject(error != nullptr ? error->message : "the address could not be opened");
        g_clear_error(&error);
    }
}

void open(ShellCall& call) {
    // find is only valid on an object, so for any other JSON kind the iterator is set to end() and
    // the check below rejects the call.
    auto url = call.args.is_object() ? call.args.find("url") : call.args.end();
    if (!call.args.is_object() || url == call.args.end() || !url->is_string()) {
        call.respond.reject("opener.open needs the address as the text `url`");
        return;
    }
    const std::string target = url->get<std::string>();
    // The link rule runs before any handler is started, so a refused address never reaches the
    // desktop; the rejection names the accepted schemes.
    if (!may_open(target)) {
        call.respond.reject("Not allowed to open " + target + ": only mailto:, tel:, http:// and https:// addresses");
        return;
    }
    GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
    // Asynchronous, so a slow handler never holds up the window; failures are reported.
    g_app_info_launch_default_for_uri_async(target.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr, launched,
                                            new Responder(call.respond));
    // gdk_display_get_app_launch_context returns a new reference, which is released once the
    // launch has been started.
    g_object_unref(context);
}

constexpr Operation operations[] = {{"open", open}};

}  // namespace

// The opener facility has the single operation "open"; the third field is "link_opener" here,
// whereas the other facilities pass it empty.
Facility opener_facility() { return Facility{"opener", operations, "link_opener"}; }

}  // namespace kestrovane::shell
