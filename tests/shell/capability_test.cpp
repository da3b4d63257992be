/*
 * Checks the compiled-in capability document: which calls it grants to which callers, the exact
 * operations its grants resolve to, its empty file system scope, and how malformed documents are
 * refused. permits combines three things: the caller's window label matched against the document's
 * window patterns, whether the call comes from that window's own page, and membership of the call
 * in the resolved allowed set. It also covers the window label patterns and the rule deciding
 * which link targets may be opened.
 */
#include "shell/capability.hpp"

#include <gtest/gtest.h>

#include "shell/context.hpp"
#include "shell/link_rule.hpp"

namespace {

using namespace kestrovane::shell;

// If parsing fails, the failure is recorded and a default Capability is returned, so the remaining
// expectations fail instead of dereferencing an empty result.
Capability main_capability() {
    auto capability = parse_capability(embedded_text("capability"));
    EXPECT_TRUE(capability) << capability.error();
    return capability ? *capability : Capability{};
}

// One permits question: the window label, whether the call comes from that window's own page, the
// operation, and the expected answer.
struct CapabilityCase {
    const char* window;
    bool own_page;
    const char* call;
    bool granted;
};

// A grant needs all three: the label must match "main" exactly (so "mainx" and the empty label
// fail), the call must come from an own page, and the name must be an allowed operation. A bare
// facility name such as "window" or a plain command name is not an operation.
TEST(Capability, GrantsTheMainWindowsOwnPagesExactlyTheirOperations) {
    const Capability capability = main_capability();
    const CapabilityCase cases[] = {
        // What the front end calls.
        {"main", true, "window.minimize", true},
        {"main", true, "window.toggle_maximize", true},
        {"main", true, "window.close", true},
        {"main", true, "window.start_dragging", true},
        {"main", true, "dialog.open", true},
        {"main", true, "opener.open", true},
        // Granted but never called: default sets.
        {"main", true, "window.is_maximized", true},
        {"main", true, "dialog.save", true},
        {"main", true, "menu.set_as_app_menu", true},
        {"main", true, "fs.read_file", true},
        // Outside the grant: changing the window, writing files, running programs.
        {"main", true, "window.set_size", false},
        {"main", true, "window.set_title", false},
        {"main", true, "window.set_decorations", false},
        {"main", true, "fs.write_file", false},
        {"main", true, "fs.remove", false},
        {"main", true, "opener.spawn", false},
        {"main", true, "webview.clear_all_browsing_data", false},
        {"main", true, "window", false},
        {"main", true, "list_installed_mods", false},
        // Anywhere but the main window's own pages: nothing.
        {"main", false, "window.minimize", false},
        {"main", false, "opener.open", false},
        {"ms-login", false, "window.minimize", false},
        {"ms-login", true, "window.minimize", false},
        {"mainx", true, "window.minimize", false},
        {"", true, "window.minimize", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(permits(capability, Caller{c.window, c.own_page}, c.call), c.granted)
            << c.window << (c.own_page ? " own page " : " other page ") << c.call;
    }
}

TEST(Capability, ResolvesTheGrantsIntoExactlyTheListedOperations) {
    const Capability capability = main_capability();
    const std::set<std::string, std::less<>> expected = {
        // app (8)
        "app.version", "app.name", "app.shell_version", "app.identifier", "app.bundle_type", "app.register_listener",
        "app.remove_listener", "app.supports_multiple_windows",
        // event (4)
        "event.emit", "event.emit_to", "event.listen", "event.unlisten",
        // image (5)
        "image.new", "image.from_bytes", "image.from_path", "image.rgba", "image.size",
        // menu (22)
        "menu.new", "menu.append", "menu.prepend", "menu.insert", "menu.remove", "menu.remove_at", "menu.items",
        "menu.get", "menu.popup", "menu.create_default", "menu.set_as_app_menu", "menu.set_as_window_menu",
        "menu.set_as_windows_menu_for_macos_app", "menu.set_as_help_menu_for_macos_app", "menu.text",
        "menu.set_text", "menu.is_enabled", "menu.set_enabled", "menu.set_accelerator", "menu.is_checked",
        "menu.set_checked", "menu.set_icon",
        // path (8)
        "path.resolve_directory", "path.resolve", "path.normalize", "path.join", "path.dirname", "path.extname",
        "path.basename", "path.is_absolute",
        // resources (1)
        "resources.close",
        // tray (12)
        "tray.new", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon", "tray.set_menu", "tray.set_tooltip",
        "tray.set_title", "tray.set_visible", "tray.set_temp_dir_path", "tray.set_icon_as_template",
        "tray.set_icon_with_template_flag", "tray.set_show_menu_on_left_click",
        // webview (4)
        "webview.get_all_webviews", "webview.webview_position", "webview.webview_size", "webview.toggle_devtools",
        // window (32)
        "window.get_all_windows", "window.scale_factor", "window.inner_position", "window.outer_position",
        "window.inner_size", "window.outer_size", "window.is_fullscreen", "window.is_minimized",
        "window.is_maximized", "window.is_focused", "window.is_decorated", "window.is_resizable",
        "window.is_maximizable", "window.is_minimizable", "window.is_closable", "window.is_visible",
        "window.is_enabled", "window.title", "window.current_monitor", "window.primary_monitor",
        "window.monitor_from_point", "window.available_monitors", "window.cursor_position", "window.theme",
        "window.is_always_on_top", "window.activity_name", "window.scene_identifier",
        "window.internal_toggle_maximize", "window.minimize", "window.toggle_maximize", "window.close",
        "window.start_dragging",
        // opener (1)
        "opener.open",
        // dialog (3)
        "dialog.message", "dialog.open", "dialog.save",
        // fs (9)
        "fs.exists", "fs.mkdir", "fs.read_dir", "fs.read_file", "fs.read_text_file", "fs.read_text_file_lines",
        "fs.read_text_file_lines_next", "fs.scope-app-folder", "fs.scope-app-folder-recursive",
    };
    // The group counts 8+4+5+22+8+1+12+4+32+1+3+9 sum to 109. Checking the size first catches an
    // edit to the list before the set comparison does.
    EXPECT_EQ(expected.size(), 109u);
    EXPECT_EQ(capability.allowed, expected);
    EXPECT_TRUE(capability.denied.empty());
    ASSERT_EQ(capability.windows.size(), 1u);
    EXPECT_EQ(capability.windows[0].text(), "main");
    EXPECT_TRUE(capability.webviews.empty());
    EXPECT_TRUE(capability.fs_scope.allow.empty());
    EXPECT_TRUE(capability.fs_scope.deny.empty());

    // The embedded document reads back into what was written.
    auto again = parse_capability(capability_text(capability));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->allowed, capability.allowed);
    EXPECT_EQ(again->identifier, "main-window");
}

// With empty allow and deny lists, allows refuses every path, including the root and the empty
// path.
TEST(Capability, GivesTheFileSystemAnEmptyScope) {
    const Capability capability = main_capability();
    for (const char* path : {"/", "/etc/passwd", "/root/.config/Kestrovane/minecraft_token.json", ""}) {
        EXPECT_FALSE(capability.fs_scope.allows(path)) << path;
    }
}

// The refusal text is "Command <name> not allowed by ACL", with the command name inserted as
// given.
TEST(Capability, RefusesWithTheAclText) {
    EXPECT_EQ(acl_refusal("get_mc_profile"), "Command get_mc_profile not allowed by ACL");
}

// Each case pairs a document with a fragment its error must contain. The cases are a window
// pattern with an unclosed or empty bracket, a missing or "remote" context (reported in terms of
// own pages), an allow entry given as a plain string, an fsScope pattern with an unclosed bracket,
// and text that is not JSON.
TEST(Capability, FailsOnMalformedDocuments) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"context":"local","windows":["ma[in"]})", "unclosed ["},
        {R"({"context":"local","windows":["[]"]})", "unclosed ["},
        {R"({"context":"local","windows":["[!]x"]})", "unclosed ["},
        {R"({"windows":["main"]})", "own pages"},
        {R"({"context":"remote","windows":["main"]})", "own pages"},
        {R"({"context":"local","allow":{"window":"minimize"}})", "allow.window"},
        {R"({"context":"local","fsScope":{"allow":["/a["]}})", "fsScope"},
        {"not json", "invalid capability"},
    };
    for (const auto& [text, reason] : cases) {
        auto capability = parse_capability(text);
        ASSERT_FALSE(capability) << text;
        EXPECT_NE(capability.error().find(reason), std::string::npos) << capability.error();
    }
}

// Patterns are case-sensitive and must match the whole label: * matches any run including none, ?
// exactly one character, [..] a set or range, and [!..] its complement.
TEST(LabelPattern, MatchesWindowLabels) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"main", "main", true},      {"main", "main2", false},   {"main", "Main", false},
        {"m*", "ms-login", true},    {"*", "", true},            {"ma?n", "main", true},
        {"ma?n", "man", false},      {"[lm]ain", "main", true},  {"[!m]*", "main", false},
        {"[a-c]x", "bx", true},      {"[a-c]x", "dx", false},    {"*-login", "ms-login", true},
    };
    for (const auto& [pattern, label, matches] : cases) {
        auto parsed = LabelPattern::parse(pattern);
        ASSERT_TRUE(parsed) << pattern;
        EXPECT_EQ(parsed->matches(label), matches) << pattern << " ~ " << label;
    }
}

TEST(LinkRule, OpensOnlyWebMailAndPhoneAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://modrinth.com/mod/sodium", true},
        {"http://example.org", true},
        {"mailto:someone@example.org", true},
        {"tel:+15551234", false},  // "+" is not a word character
        {"tel:5551234", true},
        {"https://ab", true},
        {"https://x", false},  // one word character and nothing after it
        {"https://", false},
        {"https://-example.org", false},
        {"https://_x", true},
        {"https://\xc3\xbc.", true},  // a letter beyond ASCII
        {"https://a\nb", false},
        {"https://ab\n", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.org", false},
        {"/home/player/.minecraft", false},
        {"", false},
    };
    for (const auto& [target, allowed] : cases) EXPECT_EQ(may_open(target), allowed) << target;
}

}  // namespace
