// The preset files the build makes, tried for real: the engine jar in a JVM,
// the libraries through the system's dynamic loader, and the Fabric API fetch
// step.
#include <filesystem>

#include <gtest/gtest.h>

#include "json/record.hpp"
#include "platform/folders.hpp"
#include "support/program.hpp"
#include "support/shared_library.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::on_windows;
using kestrovane::testing::read_file;
using kestrovane::testing::run_program;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

const fs::path build_dir = KESTROVANE_BUILD_DIR;
const fs::path built = build_dir / "resources";
const fs::path fetch_script = fs::path(KESTROVANE_FIXTURES_DIR).parent_path().parent_path() / "resources" /
                              "fetch_fabric_api.cmake";

constexpr const char* no_jar_tools =
    "unzip and java are Linux programs on this machine, which a Windows program cannot start; the engine jar "
    "is the same file in both builds and is tried by the Linux build";

std::string text(const fs::path& path) { return platform::path_text(path); }

// The engine jar's Fabric metadata, read back out of the jar.
json::Value engine_metadata() {
    auto unzipped = run_program("unzip", {"-p", text(built / "kestrovane-v1.jar"), "fabric.mod.json"});
    EXPECT_EQ(unzipped.status, 0) << unzipped.output;
    auto metadata = json::parse(unzipped.output);
    EXPECT_TRUE(metadata) << metadata.error();
    return metadata ? *metadata : json::Value::object();
}

// The engine's version, which the libraries must answer too: the jar's, or
// where the jar cannot be read, the metadata the build packs into it.
std::string engine_version() {
    if (!on_windows()) return engine_metadata().value("version", "?");
    auto metadata = json::parse(read_file(build_dir / "resources-build" / "engine" / "fabric.mod.json"));
    EXPECT_TRUE(metadata) << metadata.error();
    return metadata ? metadata->value("version", "?") : "?";
}

TEST(EngineJar, IsAFabricModThatDependsOnFabricApi) {
    if (on_windows()) GTEST_SKIP() << no_jar_tools;
    json::Value metadata = engine_metadata();
    EXPECT_EQ(metadata["schemaVersion"], 1);
    EXPECT_EQ(metadata["id"], "kestrovane-engine");
    EXPECT_EQ(metadata["name"], "Kestrovane Engine");
    EXPECT_TRUE(metadata["version"].is_string());
    EXPECT_TRUE(metadata["depends"].contains("fabric-api")) << json::to_text(metadata);
}

TEST(EngineJar, LoadsAsAJavaAgentAndNamesItsVersion) {
    if (on_windows()) GTEST_SKIP() << no_jar_tools;
    std::string version = engine_metadata().value("version", "?");
    auto java = run_program("java", {"-javaagent:" + text(built / "kestrovane-v1.jar"), "-version"});
    EXPECT_EQ(java.status, 0) << java.output;
    EXPECT_NE(java.output.find("Kestrovane Engine " + version + " agent loaded\n"), std::string::npos) << java.output;
    EXPECT_NE(java.output.find("version \""), std::string::npos) << "the JVM went on to -version: " << java.output;
}

// Each build makes the libraries for its own system under the fixed names:
// shared objects on Linux, DLLs on Windows.
TEST(EngineLibraries, EachExportsItsVersionFunction) {
    std::string version = engine_version();
    struct Library {
        const char* file;
        const char* function;
    };
    for (const Library& library : {Library{"kestrovane-nativ-core.so", "kestrovane_nativ_core_version"},
                                   Library{"libnative-kestrovane.so", "native_kestrovane_version"}}) {
        auto answered = kestrovane::testing::call_text_function(built / library.file, library.function);
        ASSERT_TRUE(answered) << library.file << ": " << answered.error();
        EXPECT_EQ(*answered, version) << library.file << " matches the engine jar";
    }
}

// The SHA-512 of a file, computed apart from CMake, which checks the download.
std::string sha512_hex(const fs::path& file) {
    auto hashed = run_program("sha512sum", {text(file)});
    EXPECT_EQ(hashed.status, 0) << hashed.output;
    return hashed.output.substr(0, hashed.output.find(' '));
}

// The fetch step keeps a download only when its SHA-512 is the pinned one, and
// never fails the build.
TEST(FabricApiFetch, KeepsOnlyACheckedDownloadAndNeverFailsTheBuild) {
    if (on_windows()) {
        GTEST_SKIP() << "the fetch step is a CMake script of the build, which runs on the build machine (Linux), "
                        "never on Windows; tried by the Linux build";
    }
    TempDir dir;
    const std::string release = "a Fabric API release";
    write_file(dir / "release.jar", release);
    write_file(dir / "other.jar", "something else");
    const fs::path output = dir / "resources" / "fabric-api.jar";
    auto fetch = [&](const std::string& url, const std::string& sha512) {
        return run_program("cmake", {"-DURL=" + url, "-DSHA512=" + sha512, "-DOUTPUT=" + text(output), "-P",
                                     text(fetch_script)});
    };
    const std::string source_url = "file://" + text(dir / "release.jar");
    const std::string unreachable = "file://" + text(dir / "no-such-release.jar");
    const std::string pinned = sha512_hex(dir / "release.jar");
    const std::string other = sha512_hex(dir / "other.jar");
    ASSERT_EQ(pinned.size(), 128u);
    ASSERT_NE(pinned, other);

    struct Case {
        const char* what;
        const char* already_there;  // nullptr: no file at the output
        std::string url;
        std::string sha512;
        bool kept;
    };
    const Case cases[] = {
        {"unreachable", nullptr, unreachable, pinned, false},
        {"a download with another hash", nullptr, source_url, other, false},
        {"a checked download", nullptr, source_url, pinned, true},
        {"a checked copy already in place, offline", "a Fabric API release", unreachable, pinned, true},
        {"a wrong copy in place, offline", "tampered", unreachable, pinned, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "resources");
        if (c.already_there != nullptr) write_file(output, c.already_there);
        auto run = fetch(c.url, c.sha512);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
        ASSERT_EQ(fs::exists(output), c.kept) << c.what << ": " << run.output;
        if (c.kept) {
            EXPECT_EQ(read_file(output), release) << c.what;
        }
        EXPECT_FALSE(fs::exists(output.string() + ".download")) << c.what;
    }
}

}  // namespace
