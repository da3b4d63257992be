/*
 * Tests how the shell reads a page's call from the relay's message, decides whether the call came
 * from the shell's own page, and writes the answer back. The message is three lines set by the
 * relay (top-frame flag, origin, URL) and then the page's JSON call. parse_page_call turns it into
 * a PageCall. from_own_page compares that PageCall with the view's address and the page source's
 * origin. answer_text wraps an Answer for the bridge.
 */
#include "shell/page_call.hpp"

#include <gtest/gtest.h>

#include "shell/page_source.hpp"
#include "shell/web_address.hpp"

namespace {

using namespace kestrovane;
using namespace kestrovane::shell;

// Builds the relay's message: 1 or 0 for the top frame, then the origin, the URL and the call, one
// per line.
std::string relay_message(const std::string& origin, const std::string& url, bool top, const std::string& call) {
    return (top ? "1\n" : "0\n") + origin + "\n" + url + "\n" + call;
}

TEST(PageCall, ReadsTheRelaysMessage) {
    auto call = parse_page_call(relay_message(
        "app://localhost", "app://localhost/index.html", true,
        R"({"id":7,"key":"k1","cmd":"install_mod","args":{"modFilename":"a.jar","sourcePath":"/x"},"bytes":false})"));
    ASSERT_TRUE(call) << call.error();
    EXPECT_EQ(call->origin, "app://localhost");
    EXPECT_TRUE(call->top);
    EXPECT_EQ(call->id, 7u);
    EXPECT_EQ(call->key, "k1");
    EXPECT_EQ(call->name, "install_mod");
    EXPECT_EQ(json::to_text(call->args), R"({"modFilename":"a.jar","sourcePath":"/x"})");
    EXPECT_FALSE(call->bytes);

    // The key may be absent and args may be any JSON value, here an array.
    auto keyless = parse_page_call(relay_message("null", "about:blank", false, R"({"id":1,"cmd":"x","args":[1]})"));
    ASSERT_TRUE(keyless);
    EXPECT_EQ(keyless->key, std::nullopt);
    EXPECT_TRUE(keyless->args.is_array());

    // The page writes only what follows the third line: a call that tries to
    // add lines of its own is still just a (malformed) call.
    for (const std::string& bad : {std::string("nonsense"), std::string("1\napp://localhost\n{}"),
                                   relay_message("o", "u", true, "{"), relay_message("o", "u", true, R"({"cmd":"x"})"),
                                   relay_message("o", "u", true, R"({"id":1})"),
                                   relay_message("o", "u", false, "1\napp://localhost\napp://localhost/\n{}")}) {
        // The bad inputs are a single line, too few lines, unparsable JSON, a call without id, a
        // call without cmd, and a call that carries extra lines of its own.
        EXPECT_FALSE(parse_page_call(bad)) << bad;
    }
}

TEST(PageCall, ACallNestedPastTheReadersLimitIsMalformed) {
    // 100000 brackets each way go far past the reader's 256-level limit. The error must give the
    // position and the limit, behind the malformed call prefix.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto call = parse_page_call(relay_message("app://localhost", "app://localhost/index.html", true,
                                              R"({"id":1,"key":"k","cmd":"search_modrinth","args":{"deep":)" +
                                                  deep + R"(,"query":"x"}})"));
    ASSERT_FALSE(call);
    EXPECT_TRUE(call.error().starts_with("malformed call: parse error at line 1, column ")) << call.error();
    EXPECT_TRUE(call.error().ends_with(": nesting deeper than 256 levels")) << call.error();
}

TEST(PageCall, TellsShellOperationsFromProgramCommands) {
    // A dotted facility.operation name counts as a shell operation; a plain command name or an
    // empty name does not.
    EXPECT_TRUE(names_shell_operation("window.minimize"));
    EXPECT_TRUE(names_shell_operation("fs.read_file"));
    EXPECT_FALSE(names_shell_operation("list_installed_mods"));
    EXPECT_FALSE(names_shell_operation(""));
}

TEST(PageCall, CountsOnlyTheTopFrameOfTheShellsOwnPagesAsOwn) {
    struct Case {
        const char* origin;
        const char* url;
        bool top;
        const char* view;
        bool own;
    };
    const Case cases[] = {
        {"app://localhost", "app://localhost/index.html", true, "app://localhost/index.html", true},
        {"app://localhost", "app://localhost/settings", true, "app://localhost/settings", true},
        {"app://localhost", "app://localhost/index.html", false, "app://localhost/index.html", false},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/", true, "http://127.0.0.1:8123/", false},
        {"app://localhost", "app://localhost/", true, "http://127.0.0.1:8123/", false},
        {"app://localhost.example", "app://localhost.example/", true, "app://localhost.example/", false},
        {"null", "about:blank", true, "about:blank", false},
    };
    for (const auto& c : cases) {
        PageCall call;
        call.origin = c.origin;
        call.url = c.url;
        call.top = c.top;
        EXPECT_EQ(from_own_page(call, c.view), c.own) << c.origin << " " << c.url << " top=" << c.top;
    }
}

TEST(PageCall, CountsTheDevelopmentServersPagesAsOwnOnlyInADevelopmentBuild) {
    const WebAddress dev_url = *parse_web_address("http://localhost:5173");
    const PageSource release = page_source(false, dev_url);
    const PageSource development = page_source(true, dev_url);
    EXPECT_EQ(release.origin, "app://localhost");
    EXPECT_EQ(page_address(release, "index.html"), "app://localhost/index.html");
    EXPECT_EQ(development.origin, "http://localhost:5173");
    EXPECT_EQ(page_address(development, "index.html"), "http://localhost:5173/index.html");
    EXPECT_EQ(page_address(page_source(true, *parse_web_address("http://127.0.0.1:8080/app")), "index.html"),
              "http://127.0.0.1:8080/app/index.html");
    // The shell's scripts go into these pages only; WebKit's patterns take no port.
    EXPECT_EQ(release.script_pattern, "app://localhost/*");
    EXPECT_EQ(development.script_pattern, "http://localhost/*");

    struct Case {
        const char* origin;
        const char* url;
        bool top;
        bool own_in_release;
        bool own_in_development;
    };
    const Case cases[] = {
        {"app://localhost", "app://localhost/index.html", true, true, false},
        {"http://localhost:5173", "http://localhost:5173/index.html", true, false, true},
        {"http://localhost:5173", "http://localhost:5173/src/main.tsx", false, false, false},
        {"http://localhost:5174", "http://localhost:5174/", true, false, false},
        {"http://127.0.0.1:5173", "http://127.0.0.1:5173/", true, false, false},
        {"https://localhost:5173", "https://localhost:5173/", true, false, false},
        {"http://localhost:51730", "http://localhost:51730/", true, false, false},
    };
    for (const auto& c : cases) {
        PageCall call;
        call.origin = c.origin;
        call.url = c.url;
        call.top = c.top;
        EXPECT_EQ(from_own_page(call, c.url, release.origin), c.own_in_release) << c.url;
        EXPECT_EQ(from_own_page(call, c.url, development.origin), c.own_in_development) << c.url;
    }
    // The page must still be the one the view shows.
    PageCall call;
    call.origin = "http://localhost:5173";
    call.url = "http://localhost:5173/";
    call.top = true;
    EXPECT_FALSE(from_own_page(call, "app://localhost/index.html", development.origin));
}

TEST(PageCall, WritesAnswersForTheBridge) {
    // A success puts the given text under value and a failure puts it under error, each inserted
    // as JSON as given, beside the call's id.
    EXPECT_EQ(answer_text(3, Answer{true, R"(["a.jar"])"}), R"({"id":3,"ok":true,"value":["a.jar"]})");
    EXPECT_EQ(answer_text(4, Answer{false, R"("Command x not found")"}),
              R"({"id":4,"ok":false,"error":"Command x not found"})");
}

}  // namespace
