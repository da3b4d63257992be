// File-system access from the page. Every operation that names a path first
// checks it against the capability's file-system scope, before any file is
// touched; this application's scope is empty, so the page reads nothing.
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "shell/call_args.hpp"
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

// A text file read line by line: each next line opens the file, reads on
// from where the last one ended, and closes it again.
struct LineReader {
    fs::path path;
    std::streamoff offset = 0;
};

// Answers the reader's id.
void read_text_file_lines(ShellCall& call) {
    with_path(call, [&](const fs::path& p) {
        call.respond.resolve(gtk::shell_state()->resources.add(std::make_shared<LineReader>(LineReader{p, 0})));
    });
}

// {"line": text, "done": false}, and at the end {"line": null, "done": true},
// when the reader is closed.
void read_text_file_lines_next(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).id("rid");
    if (!id) return call.respond.reject(id.error());
    ResourceTable& resources = gtk::shell_state()->resources;
    auto reader = resources.get<LineReader>(*id);
    if (!reader) return call.respond.reject(no_resource("line reader", *id));
    std::ifstream in(reader->path, std::ios::binary);
    if (!in) return call.respond.reject(platform::os_error_text(errno));
    in.seekg(reader->offset);
    std::string line;
    if (!std::getline(in, line)) {
        resources.close(*id);
        return call.respond.resolve(json::Value{{"line", nullptr}, {"done", true}});
    }
    reader->offset += static_cast<std::streamoff>(line.size()) + (in.eof() ? 0 : 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)) {
        return call.respond.reject("stream did not contain valid UTF-8");
    }
    call.respond.resolve(json::Value{{"line", line}, {"done", false}});
}

constexpr Operation operations[] = {
    {"exists", exists},
    {"mkdir", mkdir},
    {"read_dir", read_dir},
    {"read_file", read_file},
    {"read_text_file", read_text_file},
    {"read_text_file_lines", read_text_file_lines},
    {"read_text_file_lines_next", read_text_file_lines_next},
};

}  // namespace

Facility fs_facility() { return Facility{"fs", operations, {}}; }

}  // namespace kestrovane::shell
