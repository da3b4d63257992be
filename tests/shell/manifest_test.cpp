/*
 * Tests manifest parsing and capability resolution against one small facility, lamp, whose
 * manifest has operation permissions, scope permissions, nested sets and a default set.
 * parse_manifest builds a Manifest that also holds a generated allow and deny permission for each
 * declared operation. resolve_capability reads a capability's JSON and uses the manifests it is
 * given to turn its facility:permission grants into allowed and denied names. The failure tests
 * check that bad manifests and bad grants are refused, with messages that name the identifier at
 * fault.
 */
#include "shell/manifest.hpp"

#include <gtest/gtest.h>

#include "shell/capability.hpp"

namespace {

using namespace kestrovane;
using namespace kestrovane::shell;

// A small facility with every kind of permission and set.
constexpr const char* lamp_manifest = R"({
  "facility": "lamp",
  "operations": ["switch_on", "switch_off", "colour", "set_colour"],
  "permissions": [
    {"identifier": "allow-switching", "allow": ["switch_on", "switch_off"]},
    {"identifier": "scope-cellar", "scope": {"allow": ["$APPDATA/cellar", "$APPDATA/cellar/*"]}},
    {"identifier": "scope-attic", "scope": {"allow": ["$APPDATA/attic"], "deny": ["$APPDATA/attic/box"]}}
  ],
  "sets": [
    {"identifier": "look", "permissions": ["allow-colour", "deny-set-colour"]},
    {"identifier": "everything", "permissions": ["look", "allow-switching", "allow-set-colour"]},
    {"identifier": "rooms", "permissions": ["scope-cellar", "scope-attic"]},
    {"identifier": "house", "permissions": ["rooms"]}
  ],
  "default": {"permissions": ["allow-colour", "rooms"]}
})";

// Parses the lamp manifest on each call. A parse failure is recorded as a test failure and an
// empty list is returned, so a caller doing lamp().at(0) throws instead of reading past the end.
std::vector<Manifest> lamp() {
    auto manifest = parse_manifest(lamp_manifest);
    EXPECT_TRUE(manifest) << manifest.error();
    return manifest ? std::vector<Manifest>{*manifest} : std::vector<Manifest>{};
}

std::string grants(const std::string& list) {
    return R"({"identifier":"t","windows":["main"],"context":"local","fsScope":{"allow":["/srv/*"]},"permissions":[)" +
           list + "]}";
}

using Names = std::set<std::string, std::less<>>;

// The generated names turn the operation's underscores into hyphens, as the set_colour checks
// below show. Each generated permission names just its one operation, on one side only.
TEST(Manifest, GivesEveryOperationAnAllowAndADenyPermission) {
    const Manifest manifest = lamp().at(0);
    for (const std::string& operation : manifest.operations) {
        const Permission* allow = manifest.permission(allow_permission(operation));
        const Permission* deny = manifest.permission(deny_permission(operation));
        ASSERT_NE(allow, nullptr) << operation;
        ASSERT_NE(deny, nullptr) << operation;
        EXPECT_EQ(allow->allow, std::vector<std::string>{operation});
        EXPECT_TRUE(allow->deny.empty());
        EXPECT_EQ(deny->deny, std::vector<std::string>{operation});
        EXPECT_TRUE(deny->allow.empty());
    }
    EXPECT_EQ(allow_permission("set_colour"), "allow-set-colour");
    EXPECT_EQ(deny_permission("set_colour"), "deny-set-colour");
    ASSERT_NE(manifest.permission("scope-attic"), nullptr);
    EXPECT_TRUE(manifest.permission("scope-attic")->is_scope());
    // The default set can also be looked up by the name default, and the lookup returns the very
    // object held as default_set.
    EXPECT_EQ(manifest.set("default"), &manifest.default_set);
}

TEST(Manifest, ResolvesGrantsIntoOperations) {
    const std::vector<Manifest> manifests = lamp();
    struct Case {
        const char* grants;
        Names allowed;
        Names denied;
    };
    // Each case lists the grants and the names expected allowed and denied, written
    // facility.operation. A name can end up on both sides: lamp:everything allows set_colour
    // through allow-set-colour but also denies it through look's deny-set-colour, and both are
    // kept. Scope permissions and sets of scopes appear under their own identifiers and are not
    // expanded.
    const Case cases[] = {
        {R"("lamp:allow-switch-on")", {"lamp.switch_on"}, {}},
        {R"("lamp:deny-switch-on")", {}, {"lamp.switch_on"}},
        {R"("lamp:allow-switching")", {"lamp.switch_on", "lamp.switch_off"}, {}},
        {R"("lamp:look")", {"lamp.colour"}, {"lamp.set_colour"}},
        // Sets within sets; a set member and a single grant may overlap.
        {R"("lamp:everything", "lamp:allow-colour")",
         {"lamp.colour", "lamp.switch_on", "lamp.switch_off", "lamp.set_colour"},
         {"lamp.set_colour"}},
        // Scopes are granted under their own names, a set of scopes as one entry.
        {R"("lamp:scope-cellar")", {"lamp.scope-cellar"}, {}},
        {R"("lamp:rooms")", {"lamp.rooms"}, {}},
        {R"("lamp:house")", {"lamp.house"}, {}},
        {R"("lamp:default")", {"lamp.colour", "lamp.rooms"}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        auto capability = resolve_capability(grants(c.grants), manifests);
        ASSERT_TRUE(capability) << c.grants << ": " << capability.error();
        EXPECT_EQ(capability->allowed, c.allowed) << c.grants;
        EXPECT_EQ(capability->denied, c.denied) << c.grants;
        // The scope is the capability's own, whatever scopes are granted.
        ASSERT_EQ(capability->fs_scope.allow.size(), 1u);
        EXPECT_TRUE(capability->fs_scope.allows("/srv/a"));
        EXPECT_FALSE(capability->fs_scope.allows("/cellar"));
    }
}

TEST(Manifest, FailsAGrantThatResolvesToNothing) {
    const std::vector<Manifest> manifests = lamp();
    // Each case pairs a capability text with a fragment its error must hold. The cases are an
    // unknown permission, an operation written with underscores, an empty permission, an unknown
    // facility, a missing colon, a name in the wrong case, a nested array, a missing permissions
    // field and a remote context.
    const std::pair<std::string, const char*> cases[] = {
        {grants(R"("lamp:allow-fly")"), R"(the grant "lamp:allow-fly" names no permission or set of the lamp facility)"},
        {grants(R"("lamp:allow-switch_on")"), R"(the grant "lamp:allow-switch_on" names no permission or set)"},
        {grants(R"("lamp:")"), R"(the grant "lamp:" names no permission or set)"},
        {grants(R"("sun:default")"), R"(the grant "sun:default" names no facility (the manifests are those of lamp))"},
        {grants(R"("lamp")"), R"(the grant "lamp" is not of the form facility:permission)"},
        {grants(R"("lamp:default", "lamp:Default")"), R"(the grant "lamp:Default" names no permission or set)"},
        {grants(R"(["lamp:default"])"), "permissions: "},
        {R"({"context":"local","windows":["main"]})", "missing field `permissions`"},
        {R"({"context":"remote","permissions":["lamp:default"]})", "own pages"},
    };
    for (const auto& [text, reason] : cases) {
        auto capability = resolve_capability(text, manifests);
        ASSERT_FALSE(capability) << text;
        EXPECT_NE(capability.error().find(reason), std::string::npos) << capability.error();
        EXPECT_TRUE(capability.error().starts_with("invalid capability: ")) << capability.error();
    }
    // Two manifests for one facility are refused even though the grant itself would resolve.
    auto twice = resolve_capability(grants(R"("lamp:default")"), std::vector<Manifest>{manifests[0], manifests[0]});
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("two manifests of the lamp facility"), std::string::npos) << twice.error();
}

TEST(Manifest, RefusesManifestsThatDoNotCheckOut) {
    // Builds a lamp manifest from its four lists, so each case below changes one part of an
    // otherwise valid text.
    auto manifest = [](const std::string& operations, const std::string& permissions, const std::string& sets,
                       const std::string& defaults) {
        return R"({"facility":"lamp","operations":[)" + operations + R"(],"permissions":[)" + permissions +
               R"(],"sets":[)" + sets + R"(],"default":{"permissions":[)" + defaults + "]}}";
    };
    const std::string on = R"("switch_on")";
    const std::string dflt = R"("allow-switch-on")";
    // The cases cover operations (none, duplicate, not a name), permissions (unknown operation,
    // empty, clashing with the generated allow-switch-on, scope outside the application's folders,
    // unclosed glob bracket), sets (empty, unknown member, a second default, a cycle where a holds
    // b and b holds a), an empty or self-naming default, and a bad facility name.
    const std::pair<std::string, const char*> cases[] = {
        {manifest("", "", "", dflt), "no operation is declared"},
        {manifest(R"("switch_on","switch_on")", "", "", dflt), R"(the operation "switch_on" is declared twice)"},
        {manifest(R"("Switch")", "", "", dflt), R"(the operation "Switch" is not a name)"},
        {manifest(on, R"({"identifier":"g","allow":["fly"]})", "", dflt),
         R"(the permission "g" names the operation "fly", which the facility does not declare)"},
        {manifest(on, R"({"identifier":"g"})", "", dflt), R"(the permission "g" grants nothing)"},
        {manifest(on, R"({"identifier":"allow-switch-on","allow":["switch_on"]})", "", dflt),
         R"(the permission "allow-switch-on" is declared twice)"},
        {manifest(on, R"({"identifier":"s","scope":{"allow":["/etc/*"]}})", "", dflt),
         R"(the folder pattern "/etc/*", which does not begin with one of the application's folders)"},
        {manifest(on, R"({"identifier":"s","scope":{"allow":["$APPDATA/[x"]}})", "", dflt), "unclosed ["},
        {manifest(on, "", R"({"identifier":"s","permissions":[]})", dflt), R"(the set "s" holds no permission)"},
        {manifest(on, "", R"({"identifier":"s","permissions":["allow-fly"]})", dflt),
         R"(the set "s" names "allow-fly", which is no permission or set of the facility)"},
        {manifest(on, "", R"({"identifier":"default","permissions":["allow-switch-on"]})", dflt),
         R"(the set "default" is declared twice)"},
        {manifest(on, "", R"({"identifier":"a","permissions":["b"]},{"identifier":"b","permissions":["a"]})", dflt),
         R"(the set "a" contains itself)"},
        {manifest(on, "", "", ""), R"(the set "default" holds no permission)"},
        {manifest(on, "", "", R"("default")"), R"(the set "default" names "default")"},
        {R"({"facility":"lamp","operations":["switch_on"]})", "missing field `default`"},
        {R"({"facility":"Lamp","operations":["switch_on"],"default":{"permissions":["allow-switch-on"]}})",
         R"(the facility name "Lamp" is not a name)"},
    };
    for (const auto& [text, reason] : cases) {
        auto parsed = parse_manifest(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find(reason), std::string::npos) << parsed.error();
    }
    // The builder with one operation and allow-switch-on as the default parses, so each refusal
    // above comes from the part its case changed.
    EXPECT_TRUE(parse_manifest(manifest(on, "", "", dflt)));
    // One bad member refuses the whole list, and the error carries that member's reason.
    auto listed = parse_manifests(std::string("[") + lamp_manifest + "," + manifest("", "", "", dflt) + "]");
    ASSERT_FALSE(listed);
    EXPECT_NE(listed.error().find("no operation is declared"), std::string::npos) << listed.error();
}

}  // namespace
