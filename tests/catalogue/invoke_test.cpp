// The catalogue commands through build/kestrovane-invoke, as scripts use them:
// a real process with the real shared client, pointed at a local server.
#include <sstream>

#include "catalogue_fixture.hpp"
#include "support/file_size_limit.hpp"
#include "support/program.hpp"
#include "support/system.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// The fixture's folders are this process's own (APPDATA, the configuration
// folder); the services' addresses reach the harness through its environment.
class Harness : public kestrovane::testing::Catalogue {
protected:
    ScopedEnv modrinth_env{"KESTROVANE_MODRINTH_API_BASE", (server.base() + "/v2").c_str()};
    ScopedEnv marketplace_env{"KESTROVANE_MARKETPLACE_BASE", (server.base() + "/api").c_str()};
};

TEST_F(Harness, SearchesAndInstallsThroughTheRealProcess) {
    server.on("GET", "/v2/search", fixture_reply("modrinth-search.aternos-fixture.json"));
    auto search = run_harness({"search_modrinth", R"({"query":"sodium"})"});
    EXPECT_EQ(search.status, 0) << search.output;
    EXPECT_EQ(search.output.rfind(R"([{"id":"modrinth_P7dR8mSH","name":"Fabric API",)", 0), 0u) << search.output;
    EXPECT_EQ(server.requests().at(0).header("User-Agent"), user_agent());

    server.on("GET", "/cdn/sodium.jar", Reply{200, "jar", "application/java-archive", {}});
    auto download = run_harness(
        {"download_modrinth_mod", json::to_text(json::Value{{"url", server.base() + "/cdn/sodium.jar"}, {"filename", "sodium.jar"}})});
    EXPECT_EQ(download.status, 0) << download.output;
    EXPECT_EQ(download.output, json::to_text(json::Value((store / "sodium.jar").string())) + '\n');
    EXPECT_EQ(read_file(game_mods / "sodium.jar"), "jar");
    // Only the headers the requests name: no Accept of the client library's own.
    for (const auto& request : server.requests()) EXPECT_FALSE(request.header("Accept")) << request.target;
}

TEST_F(Harness, MarketplaceBaseComesFromTheEnvironment) {
    server.on("GET", "/api/mods", Reply{503, "maintenance", "text/plain", {}});
    auto run = run_harness({"get_marketplace_mods"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Failed to fetch marketplace mods (503): maintenance\n");
    EXPECT_FALSE(server.requests().at(0).header("Accept"));
}

std::string download_args(const std::string& url, const std::string& filename) {
    return json::to_text(json::Value{{"url", url}, {"filename", filename}});
}

// The longest name the file system takes: the temporary file's name is not
// made from it, so it can be written.
TEST_F(Harness, ANameAsLongAsTheFileSystemAllowsIsDownloaded) {
    const std::string name = std::string(251, 'n') + ".jar";
    server.on("GET", "/cdn/long.jar", Reply{200, "long", "application/java-archive", {}});
    auto run = run_harness({"download_mod", download_args(server.base() + "/cdn/long.jar", name)});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(store / name), "long");
    EXPECT_EQ(read_file(game_mods / name), "long");
}

// Cut at the NUL, the address would reach another host than the one checked.
TEST_F(Harness, AnAddressWithANulInItsHostIsRefusedWithNothingRequested) {
    server.on("GET", "/cdn/m.jar", Reply{200, "m", "application/java-archive", {}});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + std::string(1, '\0') + ".example/cdn/m.jar";
    auto run = run_harness({"download_mod", download_args(url, "m.jar")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "The http address has a control character in its host part\n");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(store));
}

TEST_F(Harness, ADownloadPastTheFileSizeLimitFailsAndLeavesNothingBehind) {
    if (kestrovane::testing::on_windows()) GTEST_SKIP() << "Windows cannot cap the size of a process's files";
    write_file(store / "m.jar", "the good copy");
    server.on("GET", "/cdn/m.jar", Reply{200, std::string(64 * 1024, 'm'), "application/java-archive", {}});
    kestrovane::testing::ProgramRun run;
    {
        // The harness gets the cap, and the file-size signal at its default.
        kestrovane::testing::FileSizeLimit limit(16 * 1024);
        run = run_harness({"download_mod", download_args(server.base() + "/cdn/m.jar", "m.jar")});
    }
    EXPECT_EQ(run.status, 1) << "ended by a signal: " << !run.status;
    EXPECT_EQ(run.output, "File too large (os error 27)\n");
    EXPECT_EQ(read_file(store / "m.jar"), "the good copy");
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << "no temporary file left";
}

// The file goes to the disk as it arrives: the harness's peak memory stays far
// below the file's size. The peak is the system's count for the finished
// harness, read through Python's resource module.
TEST_F(Harness, ALargeDownloadKeepsMemorySmall) {
    if (kestrovane::testing::on_windows()) GTEST_SKIP() << "counts a finished child's peak memory with getrusage";
    constexpr std::size_t size = 256u * 1024 * 1024;
    kestrovane::testing::WatchedBody body;
    server.on_raw("GET", "/cdn/big.jar", body.sized(200, size, "application/java-archive"));
    const char* script =
        "import resource, subprocess, sys\n"
        "code = subprocess.run(sys.argv[1:]).returncode\n"
        "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
        "sys.exit(code)\n";
    auto run = kestrovane::testing::run_program(
        "python3", {"-c", script, KESTROVANE_INVOKE, "download_mod", download_args(server.base() + "/cdn/big.jar", "big.jar")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::file_size(store / "big.jar"), size);
    std::istringstream lines(run.output);
    std::string answer, peak_kib;
    std::getline(lines, answer);
    std::getline(lines, peak_kib);
    EXPECT_LT(std::stoul(peak_kib), 128u * 1024) << "peak resident memory in KiB, for a file of 256 MiB";
    std::cout << "peak resident memory of the harness: " << peak_kib << " KiB\n";
}

}  // namespace
