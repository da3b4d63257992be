// The catalogue commands through build/kestrovane-invoke, as scripts use them:
// a real process with the real shared client, pointed at a local server.
#include <sys/wait.h>

#include <cstdio>

#include "catalogue_fixture.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;

class Harness : public kestrovane::testing::Catalogue {
protected:
    struct Run {
        int status = -1;
        std::string output;
    };

    Run harness(const std::string& args) {
        std::string command = "APPDATA='" + appdata.string() + "' XDG_CONFIG_HOME='" + config.string() +
                              "' KESTROVANE_MODRINTH_API_BASE='" + server.base() + "/v2' KESTROVANE_MARKETPLACE_BASE='" +
                              server.base() + "/api' " KESTROVANE_BUILD_DIR "/kestrovane-invoke " + args + " 2>&1";
        Run run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};

TEST_F(Harness, SearchesAndInstallsThroughTheRealProcess) {
    server.on("GET", "/v2/search", fixture_reply("modrinth-search.aternos-fixture.json"));
    auto search = harness(R"(search_modrinth '{"query":"sodium"}')");
    EXPECT_EQ(search.status, 0) << search.output;
    EXPECT_EQ(search.output.rfind(R"([{"id":"modrinth_P7dR8mSH","name":"Fabric API",)", 0), 0u) << search.output;
    EXPECT_EQ(server.requests().at(0).header("User-Agent"), user_agent());

    server.on("GET", "/cdn/sodium.jar", Reply{200, "jar", "application/java-archive", {}});
    auto download = harness(R"(download_modrinth_mod '{"url":")" + server.base() +
                            R"(/cdn/sodium.jar","filename":"sodium.jar"}')");
    EXPECT_EQ(download.status, 0) << download.output;
    EXPECT_EQ(download.output, json::to_text(json::Value((store / "sodium.jar").string())) + '\n');
    EXPECT_EQ(read_file(game_mods / "sodium.jar"), "jar");
}

TEST_F(Harness, MarketplaceBaseComesFromTheEnvironment) {
    server.on("GET", "/api/mods", Reply{503, "maintenance", "text/plain", {}});
    auto run = harness("get_marketplace_mods");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Failed to fetch marketplace mods (503): maintenance\n");
}

}  // namespace
