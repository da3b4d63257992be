/*
 * Checks the application context built from the compiled-in front-end files and shell scripts: the
 * parsed app configuration, the package fields, the capability and the facilities' manifests. It
 * also checks the default window icon's pixels, the refusal of malformed configuration documents
 * with a reason, and semantic version parsing. Where the build chooses a value, the expected text
 * is taken from compiled_settings, so the tests follow the build's service settings rather than
 * fixed addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/startup.hpp"
#include "core/settings.hpp"
#include "shell/app_config.hpp"
#include "shell/manifest.hpp"
#include "shell/semver.hpp"
#include "shell/web_address.hpp"

namespace {

using namespace kestrovane;
using namespace kestrovane::shell;

// Reduces a base address to its origin for the expected policy text; if the address does not
// parse, the failure is recorded and an empty string is returned.
std::string origin_of(const std::string& base) {
    auto address = parse_web_address(base);
    EXPECT_TRUE(address) << base;
    return address ? address->origin() : "";
}

TEST(Context, AssemblesTheCompiledInConfiguration) {
    auto built = build_context(frontend_file_set(), shell_scripts());
    ASSERT_TRUE(built) << built.error();
    const AppContext& context = *built;

    EXPECT_EQ(context.config.product_name, "Kestrovane");
    EXPECT_EQ(context.config.version, "0.1.0");
    EXPECT_EQ(context.config.identifier, "com.kestrovane.app");

    ASSERT_EQ(context.config.app.windows.size(), 1u);
    const WindowConfig& main = context.config.app.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.title, "Kestrovane");
    EXPECT_EQ(main.width, 1100);
    EXPECT_EQ(main.height, 700);
    EXPECT_EQ(main.min_width, 900);
    EXPECT_EQ(main.min_height, 600);
    EXPECT_TRUE(main.center);
    EXPECT_FALSE(main.decorations);
    EXPECT_EQ(main.theme, "dark");

    // The five directives, with the origins of this build's service settings.
    const Settings settings = compiled_settings();
    // The directives appear in a fixed order. img-src uses the image origin exactly as configured,
    // while connect-src uses only the origins of the marketplace and API bases, so any path on
    // those bases does not appear.
    EXPECT_EQ(context.config.app.security.csp,
              "default-src 'self'; img-src 'self' " + settings.modrinth_image_origin +
                  " data:; style-src 'self' 'unsafe-inline'; connect-src 'self' " +
                  origin_of(settings.marketplace_base) + " " + origin_of(settings.modrinth_api_base) +
                  "; font-src 'self'");
    EXPECT_EQ(context.config.build.dev_url, settings.dev_url);
    EXPECT_EQ(context.dev_url.origin(), origin_of(settings.dev_url));
    EXPECT_EQ(context.config.build.frontend_dist, "../dist");

    EXPECT_EQ(context.config.bundle.icon,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                        "icons/icon.icns", "icons/icon.ico"}));

    EXPECT_EQ(context.package.name, "Kestrovane");
    EXPECT_EQ(context.package.version.major, 0u);
    EXPECT_EQ(context.package.version.minor, 1u);
    EXPECT_EQ(context.package.version.patch, 0u);
    EXPECT_EQ(context.package.authors, "Kestrovane");
    EXPECT_EQ(context.package.description, "Kestrovane Desktop App");
    EXPECT_EQ(context.package.package_name, "kestrovane-app");

    EXPECT_EQ(context.capability.windows.size(), 1u);
    // Compares addresses: the context points at the very file set it was built from.
    EXPECT_EQ(context.files, &frontend_file_set());
}

TEST(Context, CarriesTheFacilitiesManifests) {
    auto built = build_context(frontend_file_set(), shell_scripts());
    ASSERT_TRUE(built) << built.error();
    std::set<std::string> facilities;
    for (const Manifest& manifest : built->manifests) {
        facilities.insert(manifest.facility);
        // Every manifest has a non-empty default set, and each of its operations declares both an
        // allow and a deny permission.
        EXPECT_FALSE(manifest.default_set.permissions.empty()) << manifest.facility;
        for (const std::string& operation : manifest.operations) {
            EXPECT_NE(manifest.permission(allow_permission(operation)), nullptr) << manifest.facility << " " << operation;
            EXPECT_NE(manifest.permission(deny_permission(operation)), nullptr) << manifest.facility << " " << operation;
        }
    }
    EXPECT_EQ(facilities, (std::set<std::string>{"app", "dialog", "event", "fs", "image", "menu", "opener", "path",
                                                 "resources", "tray", "webview", "window"}));
    // Equal sizes mean no facility name appears in two manifests.
    EXPECT_EQ(built->manifests.size(), facilities.size());

    // The file system's scopes: folder patterns, gathered in the two sets of the application's folders.
    const Manifest& fs = *std::find_if(built->manifests.begin(), built->manifests.end(),
                                       [](const Manifest& m) { return m.facility == "fs"; });
    const Permission* recursive = fs.permission("scope-appdata-recursive");
    ASSERT_NE(recursive, nullptr);
    EXPECT_EQ(recursive->scope.allow, (std::vector<std::string>{"$APPDATA", "$APPDATA/*"}));
    // Both app-folder sets must name only permissions that the manifest declares and that are
    // scopes.
    for (const char* set : {"scope-app-folder", "scope-app-folder-recursive"}) {
        ASSERT_NE(fs.set(set), nullptr) << set;
        for (const std::string& member : fs.set(set)->permissions) {
            ASSERT_NE(fs.permission(member), nullptr) << member;
            EXPECT_TRUE(fs.permission(member)->is_scope()) << member;
        }
    }
    // What is not granted is still declared: a window's size, writing a file, running a program.
    for (const auto& [facility, operation] : {std::pair{"window", "set_size"}, {"fs", "write_file"}, {"opener", "spawn"}}) {
        const Manifest& manifest = *std::find_if(built->manifests.begin(), built->manifests.end(),
                                                 [&](const Manifest& m) { return m.facility == facility; });
        EXPECT_NE(manifest.permission(allow_permission(operation)), nullptr) << facility << " " << operation;
    }
}

TEST(Context, CarriesTheMarkAsTheDefaultWindowIcon) {
    const WindowIcon icon = default_window_icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.rgba.size(), 4096u);
    // The icon is 32×32 RGBA at 4 bytes a pixel, which gives 4096 bytes. pixel(x, y) starts at (y
    // * 32 + x) * 4; for example, (9, 16) starts at (512 + 9) * 4 = 2084.
    auto pixel = [&](int x, int y) { return icon.rgba.subspan((y * 32 + x) * 4, 4); };
    EXPECT_EQ(pixel(0, 0)[3], 0);  // transparent corner
    // Lime beside the letter, the dark letter's stem left of the centre.
    EXPECT_EQ(pixel(9, 16)[0], 132);
    EXPECT_EQ(pixel(9, 16)[1], 204);
    EXPECT_EQ(pixel(9, 16)[2], 22);
    EXPECT_EQ(pixel(9, 16)[3], 255);
    // A green channel under 40 at (13, 16) marks the dark stem next to the lime at (9, 16).
    EXPECT_LT(pixel(13, 16)[1], 40);
}

TEST(Context, RefusesConfigurationThatDoesNotParse) {
    const std::string good_window = R"({"label":"main","url":"index.html"})";
    // Builds a minimal configuration in which only devUrl and the single window vary, so each case
    // breaks exactly one thing.
    auto document = [&](const std::string& dev_url, const std::string& window) {
        return R"({"productName":"K","version":"0.1.0","identifier":"k","build":{"devUrl":")" + dev_url +
               R"(","frontendDist":"d"},"app":{"windows":[)" + window + R"(],"security":{"csp":""}}})";
    };
    EXPECT_TRUE(parse_app_config(document("http://localhost:5173", good_window)));
    // The cases are a devUrl with no scheme, one with a malformed separator, one with a scheme
    // other than http or https, a width given as text, a window without a label, and truncated
    // JSON.
    const std::pair<std::string, const char*> cases[] = {
        {document("localhost:5173", good_window), "devUrl"},
        {document("http//localhost", good_window), "devUrl"},
        {document("ftp://localhost", good_window), "devUrl"},
        {document("http://localhost", R"({"label":"main","url":"index.html","width":"wide"})"), "expected i32"},
        {document("http://localhost", R"({"url":"index.html"})"), "missing field `label`"},
        {"{", "invalid configuration"},
    };
    for (const auto& [text, reason] : cases) {
        auto config = parse_app_config(text);
        ASSERT_FALSE(config) << text;
        EXPECT_NE(config.error().find(reason), std::string::npos) << config.error();
    }
}

// A version is major.minor.patch, optionally followed by a pre-release after '-' and build
// metadata after '+'. The refused inputs cover two or four parts, a leading zero, non-digits, an
// empty pre-release or build, an empty pre-release identifier, and a negative-looking part.
TEST(Semver, ParsesVersionsAndRefusesOthers) {
    auto version = parse_semver("1.22.333-rc.1+build.5");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 1u);
    EXPECT_EQ(version->minor, 22u);
    EXPECT_EQ(version->patch, 333u);
    EXPECT_EQ(version->pre_release, "rc.1");
    EXPECT_EQ(version->build, "build.5");
    for (const char* bad : {"0.1", "0.1.0.0", "01.1.0", "a.b.c", "1.2.3-", "1.2.3+", "1.2.3-a..b", "", "1.2.-3"}) {
        EXPECT_FALSE(parse_semver(bad)) << bad;
    }
}

}  // namespace
