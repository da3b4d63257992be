// The preset files the build makes, tried for real: the engine jar in a JVM,
// the libraries through the dynamic loader, and the Fabric API fetch step.
#include <dlfcn.h>
#include <sodium.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "json/record.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::run_process;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

const fs::path built = fs::path(KESTROVANE_BUILD_DIR) / "resources";
const fs::path fetch_script = fs::path(KESTROVANE_FIXTURES_DIR).parent_path().parent_path() / "resources" /
                              "fetch_fabric_api.cmake";

// The engine jar's Fabric metadata, read back out of the jar.
json::Value engine_metadata() {
    auto unzipped = run_process("unzip -p " + (built / "kestrovane-v1.jar").string() + " fabric.mod.json");
    EXPECT_EQ(unzipped.status, 0) << unzipped.output;
    auto metadata = json::parse(unzipped.output);
    EXPECT_TRUE(metadata) << metadata.error();
    return metadata ? *metadata : json::Value::object();
}

TEST(EngineJar, IsAFabricModThatDependsOnFabricApi) {
    json::Value metadata = engine_metadata();
    EXPECT_EQ(metadata["schemaVersion"], 1);
    EXPECT_EQ(metadata["id"], "kestrovane-engine");
    EXPECT_EQ(metadata["name"], "Kestrovane Engine");
    EXPECT_TRUE(metadata["version"].is_string());
    EXPECT_TRUE(metadata["depends"].contains("fabric-api")) << json::to_text(metadata);
}

TEST(EngineJar, LoadsAsAJavaAgentAndNamesItsVersion) {
    std::string version = engine_metadata().value("version", "?");
    auto java = run_process("java -javaagent:" + (built / "kestrovane-v1.jar").string() + " -version");
    EXPECT_EQ(java.status, 0) << java.output;
    EXPECT_NE(java.output.find("Kestrovane Engine " + version + " agent loaded\n"), std::string::npos) << java.output;
    EXPECT_NE(java.output.find("version \""), std::string::npos) << "the JVM went on to -version: " << java.output;
}

TEST(EngineLibraries, EachExportsItsVersionFunction) {
    std::string version = engine_metadata().value("version", "?");
    struct Library {
        const char* file;
        const char* function;
    };
    for (const Library& library : {Library{"kestrovane-nativ-core.so", "kestrovane_nativ_core_version"},
                                   Library{"libnative-kestrovane.so", "native_kestrovane_version"}}) {
        void* handle = dlopen((built / library.file).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto function = reinterpret_cast<const char* (*)()>(dlsym(handle, library.function));
        ASSERT_NE(function, nullptr) << library.file << ": " << dlerror();
        EXPECT_EQ(std::string(function()), version) << library.file << " matches the engine jar";
        dlclose(handle);
    }
}

std::string sha512_hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha512_BYTES];
    crypto_hash_sha512(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string hex;
    for (unsigned char byte : digest) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The fetch step keeps a download only when its SHA-512 is the pinned one, and
// never fails the build.
TEST(FabricApiFetch, KeepsOnlyACheckedDownloadAndNeverFailsTheBuild) {
    TempDir dir;
    const std::string release = "a Fabric API release";
    write_file(dir / "release.jar", release);
    const fs::path output = dir / "resources" / "fabric-api.jar";
    auto fetch = [&](const std::string& url, const std::string& sha512) {
        return run_process("cmake -DURL=" + url + " -DSHA512=" + sha512 + " -DOUTPUT=" + output.string() + " -P " +
                           fetch_script.string());
    };
    const std::string source_url = "file://" + (dir / "release.jar").string();
    const std::string unreachable = "file://" + (dir / "no-such-release.jar").string();
    const std::string pinned = sha512_hex(release);
    const std::string other = sha512_hex("something else");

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
