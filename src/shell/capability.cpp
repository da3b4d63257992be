/*
 * Turns capability JSON text into a Capability, writes it back out as text, and decides whether a
 * caller may run a call. The two readers share capability_document and read_common, which read the
 * identifier, the context, the window and web-view patterns and fsScope. parse_capability then
 * takes explicit allow and deny maps of operations. resolve_capability instead expands
 * "facility:identifier" grants through the manifests, using grant and the recursive add_granted.
 * capability_text writes the resolved form in the layout parse_capability reads, and permits
 * checks a call name against the denied and allowed sets, the caller's window label and the
 * caller's own-page flag.
 */
#include "shell/capability.hpp"

#include <algorithm>

#include "json/record.hpp"

namespace kestrovane::shell {

namespace {

// A missing key yields no patterns. A value that is not a list of texts fails with the key in
// front of the error, and the first pattern that does not parse fails with that pattern's own
// failure.
Result<std::vector<LabelPattern>> read_patterns(const json::Value& document, const char* key) {
    std::vector<LabelPattern> patterns;
    auto it = document.find(key);
    if (it == document.end()) return patterns;
    auto texts = json::read<std::vector<std::string>>(*it);
    if (!texts) return fail(std::string(key) + ": " + texts.error());
    for (const auto& text : *texts) {
        auto pattern = LabelPattern::parse(text);
        if (!pattern) return pattern.failure();
        patterns.push_back(std::move(*pattern));
    }
    return patterns;
}

// {"facility": ["operation", ...], ...} as "facility.operation" names.
Result<std::set<std::string, std::less<>>> read_operations(const json::Value& document, const char* key) {
    // The std::less<> comparator lets string_view call names be looked up without building a
    // string. For example, {"window": ["minimize", "close"]} gives "window.close" and
    // "window.minimize", and duplicates collapse.
    std::set<std::string, std::less<>> names;
    auto it = document.find(key);
    if (it == document.end()) return names;
    if (!it->is_object()) return fail(std::string(key) + ": expected a map of facilities");
    for (auto facility = it->begin(); facility != it->end(); ++facility) {
        auto operations = json::read<std::vector<std::string>>(facility.value());
        // The error carries the key and the facility, as in "allow.window: ...".
        if (!operations) return fail(std::string(key) + "." + facility.key() + ": " + operations.error());
        for (const auto& operation : *operations) names.insert(facility.key() + "." + operation);
    }
    return names;
}

// A missing fsScope gives an empty scope, and since FsScope::allows needs an allow match, an empty
// scope admits no path.
Result<FsScope> read_scope(const json::Value& document) {
    FsScope scope;
    auto it = document.find("fsScope");
    if (it == document.end()) return scope;
    if (!it->is_object()) return fail("fsScope: expected a map");
    auto allow = read_patterns(*it, "allow");
    if (!allow) return fail("fsScope: " + allow.error());
    auto deny = read_patterns(*it, "deny");
    if (!deny) return fail("fsScope: " + deny.error());
    scope.allow = std::move(*allow);
    scope.deny = std::move(*deny);
    return scope;
}

// Both a parse error and a document that is not an object get the "invalid capability:" prefix.
Result<json::Value> capability_document(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return fail("invalid capability: " + parsed.error());
    if (!parsed->is_object()) return fail("invalid capability: expected a map");
    return parsed;
}

// What both forms of the document hold: identifier, windows, web views,
// context and file-system scope.
Result<Capability> read_common(const json::Value& document) {
    Capability capability;
    // The identifier is optional; a missing or non-text value leaves it empty without failing.
    if (auto id = document.find("identifier"); id != document.end() && id->is_string()) {
        capability.identifier = id->get<std::string>();
    }
    auto context = document.find("context");
    // The context is required and must equal "local". It is checked before any pattern is read.
    if (context == document.end() || *context != "local") {
        return fail("invalid capability: the only context is the application's own pages (\"local\")");
    }
    auto windows = read_patterns(document, "windows");
    if (!windows) return fail("invalid capability: " + windows.error());
    auto webviews = read_patterns(document, "webviews");
    if (!webviews) return fail("invalid capability: " + webviews.error());
    auto scope = read_scope(document);
    if (!scope) return fail("invalid capability: " + scope.error());
    capability.windows = std::move(*windows);
    capability.webviews = std::move(*webviews);
    capability.fs_scope = std::move(*scope);
    return capability;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A scope permission, or a set of nothing but scopes (directly or through
// other sets): granted under its own name.
bool is_scope_set(const Manifest& manifest, const PermissionSet& set) {
    // all_of is true for an empty member list, so an empty set counts as a scope set. A member
    // that is neither a permission nor a set makes the whole set false. The recursion ends because
    // manifests are checked so that no set contains itself.
    return std::all_of(set.permissions.begin(), set.permissions.end(), [&](const std::string& member) {
        if (const Permission* permission = manifest.permission(member)) return permission->is_scope();
        const PermissionSet* inner = manifest.set(member);
        return inner != nullptr && is_scope_set(manifest, *inner);
    });
}

// Adds what `identifier` of `manifest` grants. Manifests are checked when
// read: every member of a set exists and no set contains itself.
void add_granted(const Manifest& manifest, std::string_view identifier, Capability& capability) {
    // For the "fs" manifest, every entry added here starts with "fs.".
    const std::string prefix = manifest.facility + ".";
    if (const Permission* permission = manifest.permission(identifier)) {
        // A scope permission is also recorded under its own name, such as "fs.scope-app-folder",
        // before its allowed and denied operations are added.
        if (permission->is_scope()) capability.allowed.insert(prefix + std::string(identifier));
        for (const std::string& operation : permission->allow) capability.allowed.insert(prefix + operation);
        for (const std::string& operation : permission->deny) capability.denied.insert(prefix + operation);
        return;
    }
    const PermissionSet* set = manifest.set(identifier);
    // An unknown identifier adds nothing here; grant checks the top-level identifier before it
    // calls this.
    if (set == nullptr) return;
    // "default" is always expanded into its members, even when all of them are scopes, so no
    // "facility.default" entry is ever added.
    if (identifier != "default" && is_scope_set(manifest, *set)) {
        capability.allowed.insert(prefix + std::string(identifier));
        return;
    }
    // Members add to both sets recursively, and repeated operations collapse because the targets
    // are sets.
    for (const std::string& member : set->permissions) add_granted(manifest, member, capability);
}

Result<void> grant(std::string_view name, std::span<const Manifest> manifests, Capability& capability) {
    // The split happens at the first colon: "fs:scope-app-folder" gives facility "fs" and
    // identifier "scope-app-folder", while "a:b:c" gives identifier "b:c".
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return fail("the grant " + in_quotes(name) + " is not of the form facility:permission");
    }
    const std::string_view facility = name.substr(0, colon);
    const std::string_view identifier = name.substr(colon + 1);
    auto manifest = std::find_if(manifests.begin(), manifests.end(),
                                 [&](const Manifest& m) { return m.facility == facility; });
    if (manifest == manifests.end()) {
        std::string known;
        // Joins the known facilities as "fs, window"; with no manifests the message says "no
        // facility".
        for (const Manifest& m : manifests) known += (known.empty() ? "" : ", ") + m.facility;
        return fail("the grant " + in_quotes(name) + " names no facility (the manifests are those of " +
                    (known.empty() ? std::string("no facility") : known) + ")");
    }
    // Only the named identifier is checked here; nested set members rely on the manifest's own
    // check when it was read.
    if (manifest->permission(identifier) == nullptr && manifest->set(identifier) == nullptr) {
        return fail("the grant " + in_quotes(name) + " names no permission or set of the " + manifest->facility +
                    " facility");
    }
    add_granted(*manifest, identifier, capability);
    return {};
}

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view text) {
    for (const auto& pattern : patterns) {
        if (pattern.matches(text)) return true;
    }
    return false;
}

}  // namespace

// Deny wins over allow, and with no allow patterns no path is admitted.
bool FsScope::allows(std::string_view path) const { return !any_matches(deny, path) && any_matches(allow, path); }

Result<Capability> parse_capability(std::string_view text) {
    auto document = capability_document(text);
    if (!document) return document.failure();
    auto capability = read_common(*document);
    if (!capability) return capability.failure();
    // read_common leaves both operation sets empty, so these maps are the only source of them in
    // the resolved form.
    auto allowed = read_operations(*document, "allow");
    if (!allowed) return fail("invalid capability: " + allowed.error());
    auto denied = read_operations(*document, "deny");
    if (!denied) return fail("invalid capability: " + denied.error());
    capability->allowed = std::move(*allowed);
    capability->denied = std::move(*denied);
    return capability;
}

Result<Capability> resolve_capability(std::string_view text, std::span<const Manifest> manifests) {
    auto document = capability_document(text);
    if (!document) return document.failure();
    auto capability = read_common(*document);
    if (!capability) return capability.failure();
    // Pairwise check for a repeated facility, done before any grant so that find_if in grant
    // always reaches the one manifest of a facility.
    for (std::size_t i = 0; i < manifests.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (manifests[i].facility == manifests[j].facility) {
                return fail("invalid capability: two manifests of the " + manifests[i].facility + " facility");
            }
        }
    }
    auto grants = document->find("permissions");
    // Grants are required here, although parse_capability never reads `permissions`.
    if (grants == document->end()) return fail("invalid capability: missing field `permissions`");
    auto names = json::read<std::vector<std::string>>(*grants);
    if (!names) return fail("invalid capability: permissions: " + names.error());
    for (const std::string& name : *names) {
        // The first failing grant ends the resolution, and the partly filled capability is
        // discarded.
        if (auto granted = grant(name, manifests, *capability); !granted) {
            return fail("invalid capability: " + granted.error());
        }
    }
    return capability;
}

std::string capability_text(const Capability& capability) {
    auto texts = [](const std::vector<LabelPattern>& patterns) {
        json::Value list = json::Value::array();
        for (const LabelPattern& pattern : patterns) list.push_back(pattern.text());
        return list;
    };
    // Each name is split at its first dot: "fs.scope-app-folder" goes under "fs" as
    // "scope-app-folder". Because the set is sorted, each facility's list comes out sorted.
    auto by_facility = [](const std::set<std::string, std::less<>>& names) {
        json::Value map = json::Value::object();
        for (const std::string& name : names) {
            const std::size_t dot = name.find('.');
            map[name.substr(0, dot)].push_back(name.substr(dot + 1));
        }
        return map;
    };
    json::Value document = json::Value::object();
    document["identifier"] = capability.identifier;
    document["windows"] = texts(capability.windows);
    document["webviews"] = texts(capability.webviews);
    // Always written as "local", so read_common accepts the text when parse_capability reads it
    // back.
    document["context"] = "local";
    document["allow"] = by_facility(capability.allowed);
    document["deny"] = by_facility(capability.denied);
    document["fsScope"] = json::Value{{"allow", texts(capability.fs_scope.allow)},
                                      {"deny", texts(capability.fs_scope.deny)}};
    return json::to_text(document);
}

bool permits(const Capability& capability, const Caller& caller, std::string_view call) {
    // Denied is checked before allowed, so a name in both sets is refused; a name in neither set
    // is refused too.
    if (capability.denied.contains(call)) return false;
    if (!capability.allowed.contains(call)) return false;
    // The web views of this shell carry their window's label.
    bool window_matches =
        any_matches(capability.windows, caller.window_label) || any_matches(capability.webviews, caller.window_label);
    // A matching window is not enough; the call must also come from the application's own page.
    return window_matches && caller.own_page;
}

std::string acl_refusal(std::string_view call) { return "Command " + std::string(call) + " not allowed by ACL"; }

}  // namespace kestrovane::shell
