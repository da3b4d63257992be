/*
 * Turns manifest JSON into Manifest values and validates them. json::read fills the fields. check
 * then validates names and rewrites the permission list so that the generated allow and deny
 * permissions of each operation come first, ahead of the manifest's own; only after that can set
 * members naming generated permissions resolve. Permissions and sets share one identifier
 * namespace, seeded with "default". Lookups by identifier are linear scans, used by the checks and
 * by callers alike.
 */
#include "shell/manifest.hpp"

#include <algorithm>
#include <set>

#include "shell/label_pattern.hpp"

namespace kestrovane::shell {

namespace {

// A name starts with a lowercase letter, then has lowercase letters, digits and one separator: "_"
// for operations ("read_file"), "-" for identifiers ("allow-read").
bool is_name(std::string_view text, bool underscores) {
    if (text.empty() || text.front() < 'a' || text.front() > 'z') return false;
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == (underscores ? '_' : '-');
    });
}

std::string kebab(std::string_view operation) {
    std::string text(operation);
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Every operation a permission names is one of the facility's.
Result<void> check_operations(const Permission& permission, const std::set<std::string, std::less<>>& operations) {
    // Both the allow and the deny list are checked; the first unknown operation fails the whole
    // manifest.
    for (const auto* list : {&permission.allow, &permission.deny}) {
        for (const std::string& operation : *list) {
            if (!operations.contains(operation)) {
                return fail("the permission " + in_quotes(permission.identifier) + " names the operation " +
                            in_quotes(operation) + ", which the facility does not declare");
            }
        }
    }
    return {};
}

Result<void> check_patterns(const Permission& permission) {
    for (const auto* list : {&permission.scope.allow, &permission.scope.deny}) {
        for (const std::string& pattern : *list) {
            // The "$" is the only check on the folder part; the rest only has to parse as a label
            // pattern, which fails just on an unclosed "[".
            if (!pattern.starts_with("$")) {
                return fail("the scope " + in_quotes(permission.identifier) + " has the folder pattern " +
                            in_quotes(pattern) + ", which does not begin with one of the application's folders");
            }
            if (auto parsed = LabelPattern::parse(pattern); !parsed) {
                return fail("the scope " + in_quotes(permission.identifier) + ": " + parsed.error());
            }
        }
    }
    return {};
}

Result<void> check_set(const Manifest& manifest, const PermissionSet& set) {
    if (set.permissions.empty()) return fail("the set " + in_quotes(set.identifier) + " holds no permission");
    for (const std::string& member : set.permissions) {
        // "default" is refused even though set() would find it, so no set can pull in the default
        // set.
        if (member == "default" || (manifest.permission(member) == nullptr && manifest.set(member) == nullptr)) {
            return fail("the set " + in_quotes(set.identifier) + " names " + in_quotes(member) +
                        ", which is no permission or set of the facility");
        }
    }
    return {};
}

// A set that reaches itself through its members would never resolve.
Result<void> check_no_cycle(const Manifest& manifest, const PermissionSet& set, std::vector<std::string>& path) {
    // A depth-first walk that keeps the sets on the current path: if set "a" holds "b" and "b"
    // holds "a", the path reaches [a, b] and then meets "a" again.
    if (std::find(path.begin(), path.end(), set.identifier) != path.end()) {
        return fail("the set " + in_quotes(set.identifier) + " contains itself");
    }
    path.push_back(set.identifier);
    for (const std::string& member : set.permissions) {
        if (const PermissionSet* inner = manifest.set(member)) {
            if (auto checked = check_no_cycle(manifest, *inner, path); !checked) return checked;
        }
    }
    // Popped on the way back, so two members can both reach the same set without that counting as
    // a cycle.
    path.pop_back();
    return {};
}

Result<void> check(Manifest& manifest) {
    if (!is_name(manifest.facility, false)) return fail("the facility name " + in_quotes(manifest.facility) + " is not a name");
    if (manifest.operations.empty()) return fail("no operation is declared");

    std::set<std::string, std::less<>> operations;
    std::vector<Permission> permissions;
    for (const std::string& operation : manifest.operations) {
        if (!is_name(operation, true)) return fail("the operation " + in_quotes(operation) + " is not a name");
        if (!operations.insert(operation).second) return fail("the operation " + in_quotes(operation) + " is declared twice");
        // Two permissions for each operation: "read_file" gives "allow-read-file", which allows
        // it, and "deny-read-file", which denies it.
        permissions.push_back(Permission{allow_permission(operation),
                                         "Allows the " + operation + " operation.", {operation}, {}, {}});
        permissions.push_back(Permission{deny_permission(operation),
                                         "Denies the " + operation + " operation.", {}, {operation}, {}});
    }

    // Seeded with "default" and the generated identifiers, so a manifest permission or set named
    // like either is reported as declared twice.
    std::set<std::string, std::less<>> identifiers{"default"};
    for (const Permission& permission : permissions) identifiers.insert(permission.identifier);
    for (const Permission& permission : manifest.permissions) {
        if (!is_name(permission.identifier, false)) {
            return fail("the permission identifier " + in_quotes(permission.identifier) + " is not a name");
        }
        if (!identifiers.insert(permission.identifier).second) {
            return fail("the permission " + in_quotes(permission.identifier) + " is declared twice");
        }
        // A permission must allow or deny some operation, or carry a folder scope.
        if (permission.allow.empty() && permission.deny.empty() && !permission.is_scope()) {
            return fail("the permission " + in_quotes(permission.identifier) + " grants nothing");
        }
        if (auto checked = check_operations(permission, operations); !checked) return checked;
        if (auto checked = check_patterns(permission); !checked) return checked;
    }
    permissions.insert(permissions.end(), manifest.permissions.begin(), manifest.permissions.end());
    // From here on permission() sees the generated permissions ahead of the manifest's own, which
    // check_set relies on.
    manifest.permissions = std::move(permissions);

    for (const PermissionSet& set : manifest.sets) {
        if (!is_name(set.identifier, false)) return fail("the set identifier " + in_quotes(set.identifier) + " is not a name");
        // Sets join the same namespace, so a set may not share an identifier with a permission.
        if (!identifiers.insert(set.identifier).second) return fail("the set " + in_quotes(set.identifier) + " is declared twice");
    }
    // The default set's identifier is defaulted in JSON, so it is named here before being checked
    // like the others.
    manifest.default_set.identifier = "default";
    for (const PermissionSet& set : manifest.sets) {
        if (auto checked = check_set(manifest, set); !checked) return checked;
    }
    // The default set is not walked for cycles; no set may name it, and the sets it names are each
    // walked by the loop below.
    if (auto checked = check_set(manifest, manifest.default_set); !checked) return checked;
    std::vector<std::string> path;
    for (const PermissionSet& set : manifest.sets) {
        if (auto checked = check_no_cycle(manifest, set, path); !checked) return checked;
    }
    return {};
}

}  // namespace

const Permission* Manifest::permission(std::string_view identifier) const {
    for (const Permission& permission : permissions) {
        if (permission.identifier == identifier) return &permission;
    }
    return nullptr;
}

const PermissionSet* Manifest::set(std::string_view identifier) const {
    // "default" always resolves to the default set, even before check has named it.
    if (identifier == "default") return &default_set;
    for (const PermissionSet& set : sets) {
        if (set.identifier == identifier) return &set;
    }
    return nullptr;
}

std::string allow_permission(std::string_view operation) { return "allow-" + kebab(operation); }
std::string deny_permission(std::string_view operation) { return "deny-" + kebab(operation); }

Result<Manifest> read_manifest(const json::Value& document) {
    auto manifest = json::read<Manifest>(document);
    if (!manifest) return fail("invalid manifest: " + manifest.error());
    // Failures from check name the facility as it was read, even when the failure is about that
    // name.
    if (auto checked = check(*manifest); !checked) {
        return fail("invalid manifest of the " + manifest->facility + " facility: " + checked.error());
    }
    return manifest;
}

Result<Manifest> parse_manifest(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return fail("invalid manifest: " + document.error());
    return read_manifest(*document);
}

Result<std::vector<Manifest>> parse_manifests(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return fail("invalid manifests: " + document.error());
    if (!document->is_array()) return fail("invalid manifests: expected a sequence");
    std::vector<Manifest> manifests;
    for (const json::Value& entry : *document) {
        auto manifest = read_manifest(entry);
        // The first invalid entry fails the whole array; no partial list is returned.
        if (!manifest) return manifest.failure();
        manifests.push_back(std::move(*manifest));
    }
    return manifests;
}

}  // namespace kestrovane::shell
