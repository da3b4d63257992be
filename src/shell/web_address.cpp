/*
 * Parses text into a WebAddress with GLib's g_uri_parse, then keeps only http or https addresses
 * that have a host. origin() rebuilds the scheme, host and port part from the parsed fields. Any
 * parse or check failure comes back as a failed Result with a message.
 */
#include "shell/web_address.hpp"

#include <glib.h>

namespace kestrovane::shell {

std::string WebAddress::origin() const {
    std::string text = scheme + "://" + host;
    if (port >= 0) text += ":" + std::to_string(port);
    return text;
}

Result<WebAddress> parse_web_address(std::string_view text) {
    std::string copy(text);
    GError* error = nullptr;
    GUri* uri = g_uri_parse(copy.c_str(), G_URI_FLAGS_NONE, &error);
    if (uri == nullptr) {
        // GLib's own message is passed on when it gave one; the error is freed before returning.
        std::string message = error != nullptr ? error->message : "not a web address";
        g_clear_error(&error);
        return fail(message);
    }
    WebAddress address;
    address.scheme = g_uri_get_scheme(uri);  // always lower case
    const char* host = g_uri_get_host(uri);
    address.host = host != nullptr ? host : "";
    address.port = g_uri_get_port(uri);
    address.path = g_uri_get_path(uri);
    g_uri_unref(uri);

    // The scheme is checked only after parsing, so a well-formed address such as a file: one gets
    // this text rather than a parse error.
    if (address.scheme != "http" && address.scheme != "https") {
        return fail("`" + copy + "` is not an http or https address");
    }
    if (address.host.empty()) return fail("`" + copy + "` has no host");
    return address;
}

}  // namespace kestrovane::shell
