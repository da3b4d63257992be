// The performance-mod set: what counts as present, and installing one.
#include "commands/marketplace/perf_mods.hpp"

#include "catalogue_fixture.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Fixture over the shared Catalogue base, whose run, server, store and game_mods the tests use.
// The helpers below build Modrinth-shaped version answers whose download urls point back at the
// same test server.
class PerfMods : public kestrovane::testing::Catalogue {
protected:
    // The installed flags in the set's order.
    std::vector<bool> installed() {
        // Runs check_perf_mods and keeps only each status's installed flag, in the set's order; a
        // failed check is recorded as a test failure.
        auto outcome = run("check_perf_mods");
        EXPECT_TRUE(outcome.ok) << outcome.text();
        std::vector<bool> flags;
        for (const auto& status : outcome.value) flags.push_back(status["installed"].get<bool>());
        return flags;
    }

    // Builds one version with a fixed id, project, game version and fabric loader. files is
    // spliced in as raw JSON text, so callers pass an already-built array such as "[]".
    std::string version(const std::string& name, const std::string& files) {
        return R"({"id":"v1","name":")" + name +
               R"(","project_id":"AANobbMI","game_versions":["1.21.4"],"loaders":["fabric"],"files":)" + files + "}";
    }
    // The url points at the test server, so the install downloads from it. size is always 3,
    // whatever body is served.
    std::string file(const std::string& path, const std::string& filename, bool primary) {
        return R"({"url":")" + server.base() + path + R"(","filename":")" + filename + R"(","primary":)" +
               (primary ? "true" : "false") + R"(,"size":3})";
    }
    // status lets a failure case answer the versions route with 404 instead of 200.
    void serve_versions(const std::string& body, int status = 200) {
        server.on("GET", "/v2/project/sodium/version", Reply{status, body, "application/json", {}});
    }
    kestrovane::testing::Outcome install() { return run("install_perf_mod", R"({"slug":"sodium","gameVersion":"1.21.4"})"); }
};

TEST_F(PerfMods, CheckListsTheSixInOrderWithNoVersion) {
    auto outcome = run("check_perf_mods");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.text(),
              R"([{"slug":"sodium","name":"Sodium","installed":false,"version":null},)"
              R"({"slug":"lithium","name":"Lithium","installed":false,"version":null},)"
              R"({"slug":"starlight","name":"Starlight","installed":false,"version":null},)"
              R"({"slug":"ferritecore","name":"FerriteCore","installed":false,"version":null},)"
              R"({"slug":"modernfix","name":"ModernFix","installed":false,"version":null},)"
              R"({"slug":"entityculling","name":"EntityCulling","installed":false,"version":null}])");
    // Checking reads only the folders: the server sees no request, and every version stays null.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PerfMods, CheckMatchesLowerCasedNamePrefixesInBothFolders) {
    write_file(game_mods / "Sodium-Fabric-0.6.13.jar", "");
    write_file(game_mods / "lithium-fabric.jar.disabled", "");
    write_file(store / "EntityCulling-1.7.jar", "");
    fs::create_directories(store / "ferritecore-data");
    write_file(store / "not-starlight.jar", "");
    // Not valid UTF-8: skipped. Windows names are UTF-16, and Wine's folders
    // cannot hold the lone surrogate that would be their counterpart.
    if (!kestrovane::testing::on_windows()) write_file(store / std::string("modernfix\xFF.jar"), "");
    // Traced: Sodium-Fabric lower-cases to the sodium prefix, and the disabled lithium still
    // counts. not-starlight does not start with starlight. The ferritecore-data folder counts in
    // the store. modernfix is skipped, or never written on Windows. EntityCulling matches from the
    // store.
    EXPECT_EQ(installed(), (std::vector<bool>{true, true, false, true, false, true}));
}

TEST_F(PerfMods, AnExtraModOfTheSamePrefixCounts) {
    write_file(store / "sodium-extra-0.6.jar", "");
    // Only the prefix is compared, so sodium-extra marks Sodium as installed.
    EXPECT_EQ(installed().at(0), true);
}

TEST_F(PerfMods, CheckFailsWhenAFolderCannotBeListed) {
    // A plain file where the folder belongs cannot be listed, and the whole check fails.
    write_file(game_mods, "a file where the game mods folder should be");
    auto outcome = run("check_perf_mods");
    EXPECT_FALSE(outcome.ok);
    EXPECT_THAT(outcome.text(), kestrovane::testing::listing_a_file_fails());
}

TEST_F(PerfMods, InstallFetchesTheFirstVersionsPrimaryFile) {
    serve_versions("[" + version("Sodium 0.6.13", "[" + file("/f/a.jar", "a.jar", false) + "," +
                                                      file("/f/sodium.jar", "sodium.jar", true) + "]") +
                   "," + version("Older", "[]") + "]");
    server.on("GET", "/f/sodium.jar", Reply{200, "jar", "application/java-archive", {}});
    auto outcome = install();
    ASSERT_TRUE(outcome.ok) << outcome.text();
    // The first version is taken and "Older" is ignored. Its primary file is chosen over the
    // earlier non-primary a.jar, and the message joins the slug, "v" and the version name.
    EXPECT_EQ(outcome.value, "sodium vSodium 0.6.13 installed");
    EXPECT_EQ(read_file(store / "sodium.jar"), "jar");
    EXPECT_EQ(read_file(game_mods / "sodium.jar"), "jar");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The quotes of the JSON arrays arrive as %22, while the brackets stay literal.
    EXPECT_EQ(requests[0].target, "/v2/project/sodium/version?game_versions=[%221.21.4%22]&loaders=[%22fabric%22]");
    EXPECT_EQ(requests[1].target, "/f/sodium.jar");
    for (const auto& request : requests) {
        // Each request carries exactly one User-Agent, the program's own, and no Accept header.
        EXPECT_EQ(request.header_values("User-Agent"), std::vector<std::string>{user_agent()});
        EXPECT_FALSE(request.header("Accept"));
    }
}

TEST_F(PerfMods, WithoutAPrimaryFileTheFirstIsTaken) {
    // No file is marked primary, so the first, 1.jar, is downloaded and 2.jar is never fetched.
    serve_versions("[" + version("S", "[" + file("/f/1.jar", "1.jar", false) + "," + file("/f/2.jar", "2.jar", false) + "]") + "]");
    server.on("GET", "/f/1.jar", Reply{200, "one", "application/java-archive", {}});
    ASSERT_TRUE(install().ok);
    EXPECT_EQ(read_file(store / "1.jar"), "one");
    EXPECT_FALSE(fs::exists(store / "2.jar"));
}

TEST_F(PerfMods, InstallFailures) {
    server.on("GET", "/f/gone.jar", Reply{404, "", "", {}});
    struct Case {
        std::string versions;
        int status;
        std::string error;
    };
    // Traced: a 404 means the mod is not found, and an empty list means no compatible version.
    // Only the first version counts, so its empty files fail even though T has one. A filename
    // with a parent part or a backslash is refused. A 404 on the file is a download failure. A
    // version without name fails decoding, with the host in the text.
    for (const Case& c : {
             Case{"", 404, "Mod sodium not found for 1.21.4"},
             Case{"[]", 200, "No compatible version for sodium on 1.21.4"},
             Case{"[" + version("S", "[]") + "," + version("T", "[" + file("/f/t.jar", "t.jar", true) + "]") + "]", 200,
                  "No download file found"},
             Case{"[" + version("S", "[" + file("/f/x.jar", "../x.jar", true) + "]") + "]", 200, "Invalid mod filename"},
             Case{"[" + version("S", "[" + file("/f/x.jar", "x\\\\y.jar", true) + "]") + "]", 200, "Invalid mod filename"},
             Case{"[" + version("S", "[" + file("/f/gone.jar", "gone.jar", true) + "]") + "]", 200, "Download failed"},
             Case{R"([{"id":"v1"}])", 200, "Could not decode the answer from " + host() + ": missing field `name`"},
         }) {
        serve_versions(c.versions, c.status);
        auto outcome = install();
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.text(), c.error);
    }
    // No failing case created the store, so every refusal came before anything was written.
    EXPECT_FALSE(fs::exists(store));
}

TEST_F(PerfMods, AFileAlreadyInTheGameIsKeptAndTheStoreCopyReplaced) {
    write_file(store / "sodium.jar", "old store");
    write_file(game_mods / "sodium.jar", "player's copy");
    serve_versions("[" + version("New", "[" + file("/f/sodium.jar", "sodium.jar", true) + "]") + "]");
    server.on("GET", "/f/sodium.jar", Reply{200, "new", "application/java-archive", {}});
    auto outcome = install();
    ASSERT_TRUE(outcome.ok) << outcome.text();
    // The store copy is overwritten while the game's own sodium.jar is left as it was, and the
    // install still reports success.
    EXPECT_EQ(outcome.value, "sodium vNew installed");
    EXPECT_EQ(read_file(store / "sodium.jar"), "new");
    EXPECT_EQ(read_file(game_mods / "sodium.jar"), "player's copy");
}

TEST(PerfModAddress, TheGameVersionIsJsonEscapedAndNothingElseEncoded) {
    // Only JSON escaping is applied: the quote in 1"2 becomes \", and the space in "a b" is left
    // as is.
    EXPECT_EQ(perf_mod_versions_address("B", "sodium", "1.21.4"),
              R"(B/project/sodium/version?game_versions=["1.21.4"]&loaders=["fabric"])");
    EXPECT_EQ(perf_mod_versions_address("B", "a b", "1\"2"),
              R"(B/project/a b/version?game_versions=["1\"2"]&loaders=["fabric"])");
}

}  // namespace
