/*
 * Tests how version-file libraries are filtered by OS rules, turned into jar paths under the
 * game's libraries folder, and sorted into native jars that extract_natives unpacks. Every Library
 * is built by read_version_json from a small version document, so each test goes through the same
 * parsing as a launch. By the cases, resolve_library_path gives one of three results. A path that
 * leaves the libraries folder is an error. A library that does not apply, or whose jar is missing,
 * gives an empty result. Otherwise it gives the path.
 */
#include "commands/minecraft/libraries.hpp"

#include <gtest/gtest.h>

#include "game_dir.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "support/system.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Splices the raw rules text into a one-library version document; it must be a valid JSON value or
// the parse check fails.
Library library_with_rules(const char* rules_json) {
    auto version = read_version_json(std::string(R"({"mainClass":"M","libraries":[{"name":"a:b:1","rules":)") +
                                     rules_json + "}]}");
    EXPECT_TRUE(version) << version.error();
    return version->libraries.at(0);
}

// Traced from the cases: a rule with no os, or an empty os, speaks for every system, and the first
// rule that speaks decides, so [allow, disallow windows] applies on Windows. With no rule about
// the asked system, [disallow osx] still applies but [allow osx] does not. Action and system names
// match case-sensitively: "Allow" and "Windows" give false everywhere.
TEST(LibraryRules, FirstRuleAboutEverySystemOrThisOneDecides) {
    struct Case {
        const char* rules;
        bool on_windows;
        bool on_linux;
    };
    for (const Case& c : {
             Case{R"([])", true, true},
             Case{R"([{"action":"allow"},{"action":"disallow","os":{"name":"windows"}}])", true, true},
             Case{R"([{"action":"disallow","os":{"name":"windows"}},{"action":"allow"}])", false, true},
             Case{R"([{"action":"disallow","os":{"name":"osx"}}])", true, true},
             Case{R"([{"action":"allow","os":{"name":"osx"}}])", false, false},
             Case{R"([{"action":"allow","os":{"name":"linux"}},{"action":"disallow","os":{"name":"osx"}}])", false,
                  true},
             Case{R"([{"action":"allow","os":{"name":"windows"}}])", true, false},
             Case{R"([{"action":"disallow","os":{}}])", false, false},
             Case{R"([{"action":"Allow"}])", false, false},
             Case{R"([{"action":"allow","os":{"name":"Windows"}}])", false, false},
         }) {
        Library library = library_with_rules(c.rules);
        EXPECT_EQ(library_applies(library, "windows"), c.on_windows) << c.rules;
        EXPECT_EQ(library_applies(library, "linux"), c.on_linux) << c.rules;
    }
}

// The one library of a version file holding `library` (its JSON text).
Library one_library(const std::string& library) {
    auto version = read_version_json(R"({"mainClass":"M","libraries":[)" + library + "]}");
    EXPECT_TRUE(version) << version.error();
    // Returning a default Library after a failed parse lets the loop go on to its next case once
    // the EXPECT has reported the failure.
    return version ? version->libraries.at(0) : Library{};
}

// The path is pasted into the JSON text unescaped, so callers pass only plain paths.
std::string with_artifact(const std::string& path) {
    return R"({"name":"a:b:1","downloads":{"artifact":{"path":")" + path + R"("}}})";
}

TEST(LibraryPath, ComesFromTheArtifactOrTheNameAndMustExist) {
    TempDir dir;
    const fs::path mc = dir.path();
    write_file(mc / "libraries/org/example/lib/1.2/lib-1.2.jar", "");
    write_file(mc / "libraries/x/given.jar", "");
    // A folder named like a jar; the "x/folder.jar" case shows it is still returned, so only
    // existence is checked, not file type.
    fs::create_directories(mc / "libraries/x/folder.jar");
    struct Case {
        const char* library;
        const char* expected;  // relative to the game directory, or null
    };
    for (const Case& c : {
             // Asked about linux, the natives-windows classifier is dropped and the name maps to
             // lib-1.2.jar under org/example/lib/1.2.
             Case{R"({"name":"org.example:lib:1.2:natives-windows"})", "libraries/org/example/lib/1.2/lib-1.2.jar"},
             Case{R"({"name":"org.example:lib:1.2","downloads":{"sha1":"0"}})",
                  "libraries/org/example/lib/1.2/lib-1.2.jar"},
             Case{R"({"name":"one-part","downloads":{"artifact":{"path":"x/given.jar"}}})", "libraries/x/given.jar"},
             Case{R"({"name":"a:b:1","downloads":{"artifact":{"path":"x/folder.jar"}}})", "libraries/x/folder.jar"},
             Case{R"({"name":"org.example:lib"})", nullptr},
             // Cut at the NUL, the path would name the libraries folder itself.
             Case{R"({"name":"a:b:1","downloads":{"artifact":{"path":"\u0000missing.jar"}}})", nullptr},
             Case{R"({"name":"org.example:lib:9.9"})", nullptr},
             Case{R"({"name":"org.example:lib:1.2","rules":[{"action":"allow","os":{"name":"osx"}}]})", nullptr},
         }) {
        // Every case must resolve without error. The nullptr cases expect an empty result: a name
        // with no version, a missing jar, a path cut at the NUL, and an osx-only rule asked about
        // linux.
        auto path = resolve_library_path(mc, one_library(c.library), "linux");
        ASSERT_TRUE(path) << c.library << ": " << path.error();
        if (c.expected == nullptr) {
            EXPECT_FALSE(*path) << c.library;
        } else {
            ASSERT_TRUE(*path) << c.library;
            EXPECT_EQ(**path, mc / c.expected);
        }
    }
}

// The path is appended to the libraries folder as written: one that reads as
// absolute names a file inside it, never the system's own.
TEST(LibraryPath, AnAbsolutePathStaysInsideTheLibrariesFolder) {
    TempDir dir;
    const fs::path mc = dir.path();
    write_file(mc / "libraries/etc/hostname", "");
    write_file(mc / "libraries/abs/group/lib/1/lib-1.jar", "");
    // Both an absolute artifact path and a group starting with "/" must land under libraries/.
    for (const std::string& library : {with_artifact("/etc/hostname"), std::string(R"({"name":"/abs.group:lib:1"})")}) {
        auto path = resolve_library_path(mc, one_library(library), "linux");
        ASSERT_TRUE(path && *path) << library;
        const std::string inside = platform::path_text(fs::canonical(mc / "libraries"));
        // Both sides are canonicalised, then rfind(inside, 0) == 0 checks that the found path
        // starts with the libraries folder.
        EXPECT_EQ(platform::path_text(fs::canonical(**path)).rfind(inside, 0), 0u) << platform::path_text(**path);
    }
    // Inside it still has to exist: the system's file is not taken instead.
    fs::remove(mc / "libraries/etc/hostname");
    // value() throws on an error, so this also asserts that the call succeeded and merely found
    // nothing.
    EXPECT_FALSE(resolve_library_path(mc, one_library(with_artifact("/etc/hostname")), "linux").value());
}

TEST(LibraryPath, APathThatClimbsOutIsRefused) {
    TempDir dir;
    const fs::path mc = dir.path();
    write_file(mc / "outside.jar", "");
    write_file(mc / "libraries/b.jar", "");
    fs::create_directories(mc / "libraries/a");
    struct Case {
        const char* path;
        bool refused;
    };
    // "/../outside.jar" is refused though it starts with a slash, while "a/../b.jar" only climbs
    // back to a folder still inside and is accepted.
    for (const Case& c : {Case{"../outside.jar", true}, Case{"a/../../outside.jar", true}, Case{"/../outside.jar", true},
                          Case{"a/../b.jar", false}, Case{"./b.jar", false}}) {
        auto path = resolve_library_path(mc, one_library(with_artifact(c.path)), "linux");
        if (c.refused) {
            ASSERT_FALSE(path) << c.path;
            // A climbing path is an error with this exact text, unlike a missing jar, which is an
            // empty result.
            EXPECT_EQ(path.error(), std::string("the library path `") + c.path + "` leaves the libraries folder");
        } else {
            ASSERT_TRUE(path && *path) << c.path;
        }
    }
}

// By the cases, the Windows facts accept "natives-windows-x64" and a natives/windows/x64 folder
// but not a bare "natives-windows" jar. The Linux facts accept "natives-linux" but not
// "natives-linux-arm64". A jar with no marker is native to neither.
TEST(NativeJars, AreRecognisedByTheMarkersOfEachSystem) {
    struct Case {
        const char* path;
        bool windows;
        bool linux;
    };
    for (const Case& c : {
             Case{"/l/org/lwjgl/lwjgl/3.2.2/lwjgl-3.2.2-natives-windows-x64.jar", true, false},
             Case{"/l/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar", false, false},
             Case{"/natives/windows/x64/plain.jar", true, false},
             Case{"/l/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar", false, true},
             Case{"/l/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux-arm64.jar", false, false},
             Case{"/l/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3.jar", false, false},
         }) {
        EXPECT_EQ(is_native_jar(c.path, platform::windows_launch_facts), c.windows) << c.path;
        EXPECT_EQ(is_native_jar(c.path, platform::linux_launch_facts), c.linux) << c.path;
    }
}

TEST(NativeJars, OnlyNativeJarsAreUnpackedWithUnzip) {
    if (kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "makes real jars with zip and unpacks them with unzip, which Windows does not have";
    }
    TempDir dir;
    // Real zip files, so unzip really runs; an empty "jar" makes it fail, which is ignored.
    write_file(dir / "src/libnative.so", "elf");
    write_file(dir / "src/Other.class", "class");
    auto zip = [&](const fs::path& jar, const char* member) {
        // Runs zip inside src through sh, so the member is stored without a folder prefix and
        // unpacks straight into natives.
        auto made = platform::run_to_completion("sh", {"-c", std::string("cd '") + (dir / "src").string() +
                                                                 "' && zip -q '" + jar.string() + "' " + member});
        ASSERT_TRUE(made && made->exit_code == 0);
    };
    fs::path native = dir / "lib/lwjgl-natives-linux.jar";
    fs::path plain = dir / "lib/lwjgl.jar";
    fs::path broken = dir / "lib/broken-natives-linux.jar";
    fs::create_directories(dir / "lib");
    zip(native, "libnative.so");
    zip(plain, "Other.class");
    // An empty file with a native name: unzip fails on it, and extract_natives is expected to
    // carry on.
    write_file(broken, "");
    fs::path natives = dir / "natives";
    fs::create_directories(natives);

    // The broken jar comes first, so unpacking the later native jar shows that one failure does
    // not stop the rest. The plain jar is a valid zip, yet it is skipped because of its name.
    extract_natives({broken, plain, native}, natives, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "libnative.so"), "elf");
    EXPECT_FALSE(fs::exists(natives / "Other.class"));

    // Run again: "-o" overwrites without asking.
    write_file(natives / "libnative.so", "changed");
    extract_natives({native}, natives, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "libnative.so"), "elf");
}

}  // namespace
