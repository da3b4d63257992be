// File-system access from the page. Every operation first checks its path
// against the capability's file-system scope; this application's scope is
// empty, so the page reads nothing.
#include <filesystem>

#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

namespace fs = std::filesystem;

// The call's absolute path, lexically normalised, when the scope admits it.
Result<fs::path> scoped_path(const ShellCall& call) {
    auto path = call.args.is_object() ? call.args.find("path") : call.args.end();
    if (!call.args.is_object() || path == call.args.end() || !path->is_string()) {
        return fail(call.name + " needs the path as the text `path`");
    }
    const fs::path requested(path->get<std::string>());
    const fs::path normal = requested.lexically_normal();
    const auto& scope = gtk::shell_state()->context.capability.fs_scope;
    if (!requested.is_absolute() || !scope.allows(normal.generic_string())) {
        return fail("The path " + requested.string() + " is outside the file-system scope");
    }
    return normal;
}

template <class F>
void with_path(ShellCall& call, F f) {
    auto path = scoped_path(call);
    if (!path) {
        call.respond.reject(path.error());
        return;
    }
    f(*path);
}

void exists(ShellCall& call) {
    with_path(call, [&](const fs::path& p) { call.respond.resolve(platform::exists(p)); });
}

void mkdir(ShellCall& call) {
    with_path(call, [&](const fs::path& p) {
        auto made = platform::create_dir_all(p);
        made ? call.respond.resolve(nullptr) : call.respond.reject(made.error());
    });
}

void read_dir(ShellCall& call) {
    with_path(call, [&](const fs::path& p) {
        json::Value entries = json::Value::array();
        auto listed = platform::for_each_entry(p, [&](const std::string& name) {
            std::error_code ignored;
            entries.push_back({{"name", name}, {"isDirectory", fs::is_directory(p / name, ignored)}});
            return true;
        });
        listed ? call.respond.resolve(entries) : call.respond.reject(listed.error());
    });
}

void read_file(ShellCall& call) {
    with_path(call, [&](const fs::path& p) {
        auto bytes = platform::read_file(p);
        bytes ? call.respond.resolve(json::Value(*bytes)) : call.respond.reject(bytes.error());
    });
}

void read_text_file(ShellCall& call) {
    with_path(call, [&](const fs::path& p) {
        auto text = platform::read_text_file(p);
        text ? call.respond.resolve(*text) : call.respond.reject(text.error());
    });
}

// Line-by-line reading is granted but not provided; the scope check still
// comes first.
void read_lines(ShellCall& call) {
    with_path(call, [&](const fs::path&) { call.respond.reject(unsupported(call.name)); });
}

constexpr Operation operations[] = {
    {"exists", exists},
    {"mkdir", mkdir},
    {"read_dir", read_dir},
    {"read_file", read_file},
    {"read_text_file", read_text_file},
    {"read_text_file_lines", read_lines},
    {"read_text_file_lines_next", read_lines},
};

}  // namespace

Facility fs_facility() { return Facility{"fs", operations, {}}; }

}  // namespace kestrovane::shell
