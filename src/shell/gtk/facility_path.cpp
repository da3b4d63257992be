// Paths: the desktop's base folders, and path arithmetic that never touches
// the file system.
#include <glib.h>

#include <string>
#include <vector>

#include "platform/executable.hpp"
#include "shell/call_args.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/page_path.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// GLib can return null, most often for an unset XDG special folder; mapping null to "" lets
// resolve_directory report that case as a folder this desktop does not know.
std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

std::string special(GUserDirectory directory) { return text_or_empty(g_get_user_special_dir(directory)); }

// Appends the configured application identifier to a base folder; for example, "/home/u/.config"
// with identifier "app" gives "/home/u/.config/app".
std::string in_app_folder(const char* base) {
    return join_paths({base, gtk::shell_state()->context.config.identifier});
}

// The folder a base-folder name stands for; empty when the desktop has none.
std::optional<std::string> base_folder(std::string_view name) {
    // Returns nullopt only for a name not in this list; a listed name whose folder GLib cannot
    // supply gives an empty string, and resolve_directory rejects the two cases with different
    // messages.
    if (name == "home") return text_or_empty(g_get_home_dir());
    if (name == "config") return text_or_empty(g_get_user_config_dir());
    if (name == "data" || name == "localData") return text_or_empty(g_get_user_data_dir());
    if (name == "cache") return text_or_empty(g_get_user_cache_dir());
    if (name == "runtime") return text_or_empty(g_get_user_runtime_dir());
    if (name == "temp") return text_or_empty(g_get_tmp_dir());
    if (name == "appConfig") return in_app_folder(g_get_user_config_dir());
    if (name == "appData" || name == "appLocalData") return in_app_folder(g_get_user_data_dir());
    if (name == "appCache") return in_app_folder(g_get_user_cache_dir());
    if (name == "appLog") return join_paths({in_app_folder(g_get_user_data_dir()), "logs"});
    // The folder that holds the running executable; it is empty when that folder cannot be
    // determined.
    if (name == "resource") {
        auto folder = platform::executable_dir();
        return folder ? folder->string() : "";
    }
    // Built from the data folder's parent, so "/home/u/.local/share" becomes
    // "/home/u/.local/share/../bin", which names "/home/u/.local/bin".
    if (name == "executable") return join_paths({g_get_user_data_dir(), "..", "bin"});
    if (name == "font") return join_paths({g_get_user_data_dir(), "fonts"});
    // These XDG user folders may be unset, in which case the result is empty.
    if (name == "audio") return special(G_USER_DIRECTORY_MUSIC);
    if (name == "desktop") return special(G_USER_DIRECTORY_DESKTOP);
    if (name == "document") return special(G_USER_DIRECTORY_DOCUMENTS);
    if (name == "download") return special(G_USER_DIRECTORY_DOWNLOAD);
    if (name == "picture") return special(G_USER_DIRECTORY_PICTURES);
    if (name == "public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    if (name == "template") return special(G_USER_DIRECTORY_TEMPLATES);
    if (name == "video") return special(G_USER_DIRECTORY_VIDEOS);
    return std::nullopt;
}

// Argument errors are reported first, then an unknown directory name, then a known folder that
// this desktop lacks.
void resolve_directory(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto name = args.text("directory");
    if (!name) return call.respond.reject(name.error());
    auto path = args.optional_text("path");
    if (!path) return call.respond.reject(path.error());
    auto folder = base_folder(*name);
    if (!folder) return call.respond.reject(args.wrong("directory", "names no base folder: " + *name).message);
    if (folder->empty()) return call.respond.reject("The " + *name + " folder is not known on this desktop");
    // With a path, it is joined onto the folder, so "cache" with "x/y" gives the cache folder plus
    // "/x/y"; without one, the bare folder is normalized.
    call.respond.resolve(path->has_value() ? join_paths({*folder, **path}) : normalize_path(*folder));
}

// Reads the one text argument "path" and rejects with its error, or resolves with whatever f
// computes from it.
template <class F>
void with_path(ShellCall& call, F f) {
    auto path = CallArgs(call.name, call.args).text("path");
    if (!path) return call.respond.reject(path.error());
    call.respond.resolve(f(*path));
}

// Like with_path, but reads the list argument "paths".
template <class F>
void with_paths(ShellCall& call, F f) {
    auto paths = CallArgs(call.name, call.args).texts("paths");
    if (!paths) return call.respond.reject(paths.error());
    call.respond.resolve(f(*paths));
}

// Relative paths are taken from the program's working folder.
void resolve(ShellCall& call) {
    with_paths(call, [](const std::vector<std::string>& paths) {
        // g_get_current_dir allocates its result, so it is freed once resolve_paths has copied
        // what it needs into a std::string.
        char* cwd = g_get_current_dir();
        std::string resolved = resolve_paths(cwd, paths);
        g_free(cwd);
        return resolved;
    });
}

void normalize(ShellCall& call) { with_path(call, [](const std::string& p) { return normalize_path(p); }); }
void join(ShellCall& call) { with_paths(call, [](const std::vector<std::string>& p) { return join_paths(p); }); }
void dirname(ShellCall& call) { with_path(call, [](const std::string& p) { return path_dirname(p); }); }
void extname(ShellCall& call) { with_path(call, [](const std::string& p) { return path_extname(p); }); }
void is_absolute(ShellCall& call) { with_path(call, [](const std::string& p) { return path_is_absolute(p); }); }

// The optional "ext" argument is passed on as an empty suffix when it is absent.
void basename(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto path = args.text("path");
    if (!path) return call.respond.reject(path.error());
    auto suffix = args.optional_text("ext");
    if (!suffix) return call.respond.reject(suffix.error());
    call.respond.resolve(path_basename(*path, suffix->value_or("")));
}

// The facility dispatches calls by these operation names.
constexpr Operation operations[] = {
    {"resolve_directory", resolve_directory},
    {"resolve", resolve},
    {"normalize", normalize},
    {"join", join},
    {"dirname", dirname},
    {"extname", extname},
    {"basename", basename},
    {"is_absolute", is_absolute},
};

}  // namespace

// Unlike the opener facility, this one passes an empty third field.
Facility builtin_path_facility() { return Facility{"path", operations, {}}; }

}  // namespace kestrovane::shell
