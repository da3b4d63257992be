// Permission manifests: what each facility declares beside its code
// (src/shell/gtk/facility_<name>.manifest.json). For every operation it names,
// a facility has a permission that allows it and one that denies it
// ("allow-start-dragging" and "deny-start-dragging" for start_dragging); the
// manifest adds permissions for groups of operations, scope permissions with
// folder patterns, permission sets and the facility's default set.
//
//   {"facility": "fs", "description": "...",
//    "operations": ["exists", "read_file", ...],
//    "permissions": [{"identifier": "allow-read", "allow": ["exists", "read_file"]},
//                    {"identifier": "scope-appdata", "scope": {"allow": ["$APPDATA"]}}],
//    "sets": [{"identifier": "scope-app-folder", "permissions": ["scope-appdata", ...]}],
//    "default": {"description": "...", "permissions": ["allow-exists", "scope-app-folder"]}}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane::shell {

// Folder patterns ("$APPDATA", "$APPDATA/*"): label patterns over whole paths,
// beginning with one of the application's folders.
struct FolderScope {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

struct Permission {
    std::string identifier;
    std::string description;
    std::vector<std::string> allow;  // operations of the facility
    std::vector<std::string> deny;
    FolderScope scope;  // scope permissions only

    bool is_scope() const { return !scope.allow.empty() || !scope.deny.empty(); }
};

struct PermissionSet {
    std::string identifier;
    std::string description;
    std::vector<std::string> permissions;  // identifiers of permissions or of other sets
};

struct Manifest {
    std::string facility;
    std::string description;
    std::vector<std::string> operations;
    // The allow and deny permission of every operation, then the manifest's own.
    std::vector<Permission> permissions;
    std::vector<PermissionSet> sets;
    PermissionSet default_set;  // identifier "default"

    const Permission* permission(std::string_view identifier) const;
    // Also finds the default set, as "default".
    const PermissionSet* set(std::string_view identifier) const;
};

// "allow-start-dragging" for "start_dragging".
std::string allow_permission(std::string_view operation);
std::string deny_permission(std::string_view operation);

// Reads one manifest as written beside its facility, adds the per-operation
// permissions and checks it: every operation, permission and set it names is
// declared once, no permission or set is empty, no set contains itself, and
// every folder pattern parses.
Result<Manifest> parse_manifest(std::string_view text);

// The manifests as the program carries them: a JSON array of the documents.
Result<std::vector<Manifest>> parse_manifests(std::string_view text);
Result<Manifest> read_manifest(const json::Value& document);

}  // namespace kestrovane::shell

template <>
struct kestrovane::json::Record<kestrovane::shell::FolderScope> {
    using T = kestrovane::shell::FolderScope;
    static constexpr std::string_view name = "FolderScope";
    static constexpr auto fields = std::tuple{defaulted("allow", &T::allow), defaulted("deny", &T::deny)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::Permission> {
    using T = kestrovane::shell::Permission;
    static constexpr std::string_view name = "Permission";
    static constexpr auto fields = std::tuple{
        field("identifier", &T::identifier), defaulted("description", &T::description),
        defaulted("allow", &T::allow),       defaulted("deny", &T::deny),
        defaulted("scope", &T::scope),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::shell::PermissionSet> {
    using T = kestrovane::shell::PermissionSet;
    static constexpr std::string_view name = "PermissionSet";
    static constexpr auto fields = std::tuple{defaulted("identifier", &T::identifier),
                                              defaulted("description", &T::description),
                                              field("permissions", &T::permissions)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::Manifest> {
    using T = kestrovane::shell::Manifest;
    static constexpr std::string_view name = "Manifest";
    static constexpr auto fields = std::tuple{
        field("facility", &T::facility),
        defaulted("description", &T::description),
        field("operations", &T::operations),
        defaulted("permissions", &T::permissions),
        defaulted("sets", &T::sets),
        field("default", &T::default_set),
    };
};
