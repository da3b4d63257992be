/*
 * Serves the embedded front end through a WebKit custom URI scheme. register_app_scheme installs
 * serve as the handler for own_scheme and marks the scheme as secure and CORS-enabled. serve
 * answers each request through serve_request, using the shell state's file set and the configured
 * CSP. A failure becomes a not-found error, and a success becomes a 200 response carrying the
 * content type and, when present, a Content-Security-Policy header.
 */
#include "shell/gtk/app_scheme.hpp"

#include "shell/gtk/shell_state.hpp"
#include "shell/page_call.hpp"
#include "shell/serving.hpp"

namespace kestrovane::shell::gtk {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer) {
    // The shell state is dereferenced without a check, so it must exist before the first request
    // arrives.
    const ShellState& state = *shell_state();
    auto served = serve_request(*state.context.files, state.context.config.app.security.csp,
                                webkit_uri_scheme_request_get_path(request));
    if (!served) {
        // Every serving failure is reported as G_IO_ERROR_NOT_FOUND, with serve_request's message
        // as the text.
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }

    // The body is moved to the heap so the GBytes can point at it without a copy. The free
    // function deletes it when the last reference to the bytes goes, which can be after serve
    // returns.
    auto* body = new std::string(std::move(served->body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body->size()));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
    // With headers of its own the response's separate content type is not
    // used for every kind of request (style sheets are refused): send it here too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", served->content_type.c_str());
    if (served->policy) soup_message_headers_replace(headers, "Content-Security-Policy", served->policy->c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only this function's references once the request has been finished.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
    // No user data or destroy notify is passed, because serve reads the global shell state.
    webkit_web_context_register_uri_scheme(context, own_scheme, serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, own_scheme);
    // Module scripts are fetched in CORS mode.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, own_scheme);
}

}  // namespace kestrovane::shell::gtk
