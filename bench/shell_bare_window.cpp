// The floor for the shell's benchmarks: a bare WebKitGTK window of the same
// size loading one static page, with nothing of the application in it.
//
//     shell_bare_window              the window and one static page, until closed
//     shell_bare_window --serve DIR  the window showing DIR/index.html (the
//                                    built front end), files read from DIR as
//                                    they are asked for, nothing else added
//     shell_bare_window --echo N     the page makes N raw script-message round
//                                    trips to an echoing handler, prints the
//                                    mean in microseconds and exits
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The static page for the plain run, loaded through load_html with about:blank as its base.
const char* page = R"(<!doctype html><html><head><meta charset="utf-8"><title>Bare</title>
<style>body{margin:0;background:#08080c;color:#e4e4e7;font:16px sans-serif}
header{height:36px;background:#14151a}main{padding:40px}h1{font-size:32px}</style></head>
<body><header></header><main><h1>Dashboard</h1><p>One static page in a bare window.</p></main></body></html>)";

// A printf format: g_strdup_printf puts the count in place of %d. One warm-up message goes out
// before the clock starts, so the first handler call is not timed. The elapsed milliseconds times
// 1000 over n give microseconds; for example, 50 ms over 1,000 trips gives "50". That mean goes to
// the done handler as a string.
const char* echo_script = R"((async () => {
  const echo = window.webkit.messageHandlers.echo;
  const n = %d;
  await echo.postMessage('warm up');
  const start = performance.now();
  for (let i = 0; i < n; i++) await echo.postMessage('{"id":1,"cmd":"detect_minecraft_dir"}');
  window.webkit.messageHandlers.done.postMessage(String((performance.now() - start) * 1000 / n));
})();)";

// The --serve folder from the command line. It stays null otherwise, and main uses that to choose
// the static page.
const char* folder = nullptr;

// Plain files under one scheme, so the front end's module scripts load as
// they do in the application.
void serve_file(WebKitURISchemeRequest* request, gpointer) {
    std::string path = std::string(folder) + webkit_uri_scheme_request_get_path(request);
    if (path.back() == '/') path += "index.html";
    char* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    // A file that cannot be read ends the request with GLib's error, and the page sees a failed
    // load.
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The content type comes from the suffix alone; any other suffix is sent as
    // application/octet-stream.
    const char* type = g_str_has_suffix(path.c_str(), ".html") ? "text/html"
                       : g_str_has_suffix(path.c_str(), ".js") ? "text/javascript"
                       : g_str_has_suffix(path.c_str(), ".css") ? "text/css"
                       : g_str_has_suffix(path.c_str(), ".png") ? "image/png"
                                                                : "application/octet-stream";
    // The stream takes the file contents and frees them with g_free when it is done. This
    // function's own references to the response and the stream are dropped once the request has
    // finished.
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
    webkit_uri_scheme_response_set_content_type(response, type);
    // The type is set both on the response and as a Content-Type header.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

// Sends the received value straight back as the reply, which resolves the page's awaited
// postMessage. TRUE tells WebKit the reply is handled.
gboolean on_echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
    webkit_script_message_reply_return_value(reply, value);
    return TRUE;
}

// Prints the mean the page sent and ends the main loop, so an --echo run exits after its one
// measurement.
void on_done(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::printf("%s\n", text);
    std::fflush(stdout);
    g_free(text);
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    // echoes is 0 unless the arguments are exactly "--echo N". A non-numeric N also gives 0
    // through atoi, so no handlers are registered and only the static page shows.
    const int echoes = argc == 3 && std::strcmp(argv[1], "--echo") == 0 ? std::atoi(argv[2]) : 0;
    if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) {
        folder = argv[2];
        WebKitWebContext* context = webkit_web_context_get_default();
        // Registers the "bare" scheme on the default context and marks it CORS-enabled, so module
        // scripts can be fetched from it.
        webkit_web_context_register_uri_scheme(context, "bare", serve_file, nullptr, nullptr);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                                    "bare");
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (echoes > 0) {
        // The echo handler is registered with reply so that postMessage returns a promise; "done"
        // is a one-way handler.
        webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
        g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
        webkit_user_content_manager_register_script_message_handler(content, "done");
        g_signal_connect(content, "script-message-received::done", G_CALLBACK(on_done), nullptr);
        char* source = g_strdup_printf(echo_script, echoes);
        // Injected into the top frame only, at document end, so it runs once the page has loaded.
        WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
        g_free(source);
    }
    // The content manager is given at construction, so the handlers above are in place before any
    // page loads.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare");
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 700);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Closing the window ends the main loop, and main then returns 0.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (folder != nullptr) {
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    } else {
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
