// The catalogue commands through build/kestrovane-invoke, as scripts use them:
// a real process with the real shared client, pointed at a local server.
#include "catalogue_fixture.hpp"
#include "support/program.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;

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
}

TEST_F(Harness, MarketplaceBaseComesFromTheEnvironment) {
    server.on("GET", "/api/mods", Reply{503, "maintenance", "text/plain", {}});
    auto run = run_harness({"get_marketplace_mods"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Failed to fetch marketplace mods (503): maintenance\n");
}

}  // namespace
