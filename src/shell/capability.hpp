// The main window's capability: which shell-facility operations pages may
// call, from which windows and from which pages. Program commands are not
// listed; they are accepted from the application's own pages only.
//
// The capability is written as grants (config/capabilities/main.json) and
// resolved against the facilities' manifests while the program is built
// (src/shell/tools/resolve_capability.cpp); the program carries the resolved
// list and checks every call against it.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "shell/label_pattern.hpp"
#include "shell/manifest.hpp"

namespace kestrovane::shell {

// Who made a call, as the shell established it (never as the page claims it).
struct Caller {
    std::string window_label;
    bool own_page = false;  // the top frame of a page served from the embedded file set
};

// Path patterns of the file-system facility; a path is allowed when an allow
// pattern matches it and no deny pattern does.
struct FsScope {
    std::vector<LabelPattern> allow;
    std::vector<LabelPattern> deny;
    bool allows(std::string_view path) const;
};

struct Capability {
    std::string identifier;
    std::vector<LabelPattern> windows;
    std::vector<LabelPattern> webviews;
    // Operations by call name, "facility.operation".
    std::set<std::string, std::less<>> allowed;
    std::set<std::string, std::less<>> denied;
    FsScope fs_scope;
};

// Resolves the capability as written: its windows, web views, context and
// file-system scope, and its grants, each "facility:identifier" naming a
// permission, a permission set or "default" of that facility's manifest.
// A permission adds the operations it allows and denies; a set adds what its
// members add. A scope permission, or a set of them, is granted as an entry of
// its own name ("fs.scope-app-folder"), which matches no operation: it admits
// no path, the file-system scope being the capability's own `fsScope`. A grant
// that names no facility, or nothing of its facility, fails the resolution.
Result<Capability> resolve_capability(std::string_view text, std::span<const Manifest> manifests);

// The resolved capability as a document that parse_capability reads back.
std::string capability_text(const Capability& capability);

// Reads the resolved capability document. Its only context is the
// application's own pages ("local"); a malformed window pattern fails the read.
Result<Capability> parse_capability(std::string_view text);

// Whether `caller` may run the shell operation `call` ("window.minimize").
bool permits(const Capability& capability, const Caller& caller, std::string_view call);

// "Command {name} not allowed by ACL"
std::string acl_refusal(std::string_view call);

}  // namespace kestrovane::shell
