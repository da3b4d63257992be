#include "shell/capability.hpp"

#include "json/record.hpp"

namespace kestrovane::shell {

namespace {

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
    std::set<std::string, std::less<>> names;
    auto it = document.find(key);
    if (it == document.end()) return names;
    if (!it->is_object()) return fail(std::string(key) + ": expected a map of facilities");
    for (auto facility = it->begin(); facility != it->end(); ++facility) {
        auto operations = json::read<std::vector<std::string>>(facility.value());
        if (!operations) return fail(std::string(key) + "." + facility.key() + ": " + operations.error());
        for (const auto& operation : *operations) names.insert(facility.key() + "." + operation);
    }
    return names;
}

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

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view text) {
    for (const auto& pattern : patterns) {
        if (pattern.matches(text)) return true;
    }
    return false;
}

}  // namespace

bool FsScope::allows(std::string_view path) const { return !any_matches(deny, path) && any_matches(allow, path); }

Result<Capability> parse_capability(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return fail("invalid capability: " + parsed.error());
    const json::Value& document = *parsed;
    if (!document.is_object()) return fail("invalid capability: expected a map");

    Capability capability;
    if (auto id = document.find("identifier"); id != document.end() && id->is_string()) {
        capability.identifier = id->get<std::string>();
    }
    auto context = document.find("context");
    if (context == document.end() || *context != "local") {
        return fail("invalid capability: the only context is the application's own pages (\"local\")");
    }
    auto windows = read_patterns(document, "windows");
    if (!windows) return fail("invalid capability: " + windows.error());
    auto webviews = read_patterns(document, "webviews");
    if (!webviews) return fail("invalid capability: " + webviews.error());
    auto allowed = read_operations(document, "allow");
    if (!allowed) return fail("invalid capability: " + allowed.error());
    auto denied = read_operations(document, "deny");
    if (!denied) return fail("invalid capability: " + denied.error());
    auto scope = read_scope(document);
    if (!scope) return fail("invalid capability: " + scope.error());

    capability.windows = std::move(*windows);
    capability.webviews = std::move(*webviews);
    capability.allowed = std::move(*allowed);
    capability.denied = std::move(*denied);
    capability.fs_scope = std::move(*scope);
    return capability;
}

bool permits(const Capability& capability, const Caller& caller, std::string_view call) {
    if (capability.denied.contains(call)) return false;
    if (!capability.allowed.contains(call)) return false;
    // The web views of this shell carry their window's label.
    bool window_matches =
        any_matches(capability.windows, caller.window_label) || any_matches(capability.webviews, caller.window_label);
    return window_matches && caller.own_page;
}

std::string acl_refusal(std::string_view call) { return "Command " + std::string(call) + " not allowed by ACL"; }

}  // namespace kestrovane::shell
