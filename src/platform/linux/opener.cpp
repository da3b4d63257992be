/*
 * Opens a local path or an absolute URI with the desktop's default application through GIO. A
 * plain path is first turned into a file: URI, and a failed launch returns GIO's own error
 * message.
 */
#include "platform/opener.hpp"

#include <gio/gio.h>

#include <filesystem>

namespace kestrovane::platform {

Result<void> open_with_default_handler(const std::string& target) {
    // Local paths become file: URIs; the launch reports its failures, unlike
    // the fire-and-forget helpers.
    if (target.find('\0') != std::string::npos) return fail(std::string(nul_in_target));
    std::string uri;
    if (g_uri_is_valid(target.c_str(), G_URI_FLAGS_NONE, nullptr)) {
        uri = target;
    } else {
        // A relative path is resolved against the current folder before the URI is built.
        GFile* file = g_file_new_for_path(std::filesystem::absolute(target).c_str());
        char* raw = g_file_get_uri(file);
        uri = raw;
        g_free(raw);
        g_object_unref(file);
    }
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        std::string message = error != nullptr ? error->message : "Failed to open " + target;
        g_clear_error(&error);
        return fail(message);
    }
    return {};
}

}  // namespace kestrovane::platform
