// Downloading a mod by address into the mod store and the game.
#include "catalogue_fixture.hpp"
#include "platform/folders.hpp"
#include "support/file_size_limit.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Builds the url and filename arguments with an address on the recording server.
class Downloads : public kestrovane::testing::Catalogue {
protected:
    json::Value args(const std::string& path, const std::string& filename) {
        return json::Value{{"url", server.base() + path}, {"filename", filename}};
    }
};

TEST_F(Downloads, ModrinthDownloadSavesIntoTheStoreAndTheGame) {
    server.on("GET", "/data/AANobbMI/versions/x/sodium.jar", Reply{200, "jar bytes", "application/java-archive", {}});
    auto outcome = run_json("download_modrinth_mod", args("/data/AANobbMI/versions/x/sodium.jar", "sodium.jar"));
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.value, (store / "sodium.jar").string());
    EXPECT_EQ(read_file(store / "sodium.jar"), "jar bytes");
    EXPECT_EQ(read_file(game_mods / "sodium.jar"), "jar bytes");

    auto requests = server.requests();
    // Exactly one request, carrying the configured Modrinth user agent once.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header_values("User-Agent"), std::vector<std::string>{user_agent()});
}

TEST_F(Downloads, PlainDownloadSendsNoUserAgent) {
    server.on("GET", "/m.jar", Reply{200, "m", "application/java-archive", {}});
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    ASSERT_TRUE(outcome.ok) << outcome.text();
    // The plain command sends no User-Agent header at all.
    EXPECT_FALSE(server.requests().at(0).header("User-Agent"));
}

TEST_F(Downloads, AFailedStatusWritesNothing) {
    server.on("GET", "/m.jar", Reply{404, "missing", "text/plain", {}});
    auto modrinth = run_json("download_modrinth_mod", args("/m.jar", "m.jar"));
    EXPECT_EQ(modrinth.text(), "Failed to download from Modrinth");
    auto plain = run_json("download_mod", args("/m.jar", "m.jar"));
    EXPECT_EQ(plain.text(), "Failed to download mod");
    // The status is checked before anything touches the disk; each command has its own message.
    EXPECT_FALSE(fs::exists(store)) << "the mod store is not even created";
}

// The body of a failed download is not read: a huge one is never taken in.
TEST_F(Downloads, AFailedStatusEndsWithoutReadingItsBody) {
    constexpr std::size_t declared = 300u * 1024 * 1024;
    kestrovane::testing::WatchedBody huge;
    server.on_raw("GET", "/m.jar", huge.sized(404, declared, "text/plain"));
    EXPECT_EQ(run_json("download_mod", args("/m.jar", "m.jar")).text(), "Failed to download mod");
    // 300 MiB is announced; fewer than a tenth served shows the body was not drained.
    EXPECT_LT(huge.bytes_served(), declared / 10);
    EXPECT_FALSE(fs::exists(store));
}

TEST_F(Downloads, AnEmptyAnswerIsSavedAsAnEmptyFile) {
    // A 204 with no body still creates the file, empty, in both places.
    server.on("GET", "/empty.jar", Reply{204, "", "", {}});
    auto outcome = run_json("download_mod", args("/empty.jar", "empty.jar"));
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(read_file(store / "empty.jar"), "");
    EXPECT_TRUE(fs::exists(game_mods / "empty.jar"));
}

TEST_F(Downloads, ASecondDownloadReplacesTheStoreCopyButNotTheGames) {
    server.on("GET", "/m.jar", Reply{200, "first", "application/java-archive", {}});
    ASSERT_TRUE(run_json("download_mod", args("/m.jar", "m.jar")).ok);
    server.on("GET", "/m.jar", Reply{200, "second", "application/java-archive", {}});
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(read_file(store / "m.jar"), "second");
    // The copy into the game does not overwrite an existing file, while the store copy is
    // replaced.
    EXPECT_EQ(read_file(game_mods / "m.jar"), "first");
    // A single entry in the store means no temporary file from the replacement remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(Downloads, AFileNameThatIsNotBareIsRefusedBeforeAnyRequest) {
    server.on("GET", "/m.jar", Reply{200, "m", "application/java-archive", {}});
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL in "m\0.jar", which a plain char literal would
    // cut. Both commands must refuse every name before sending any request.
    for (const std::string& name : {""s, "."s, ".."s, "../m.jar"s, "a/m.jar"s, "a\\m.jar"s, "C:m.jar"s, "m\0.jar"s}) {
        for (const char* command : {"download_mod", "download_modrinth_mod"}) {
            auto outcome = run_json(command, args("/m.jar", name));
            EXPECT_EQ(outcome.text(), "Invalid mod filename") << command << " " << name;
        }
    }
    EXPECT_TRUE(server.requests().empty());
    // Nothing was written beside the store either, as a traversal would have done.
    EXPECT_FALSE(fs::exists(root / "m.jar"));
}

TEST_F(Downloads, WithoutAConfigurationFolderTheFileIsFetchedFirst) {
    kestrovane::testing::ScopedConfigDir no_config{std::nullopt};
    // The test only holds where the configuration folder truly cannot be found.
    if (platform::config_dir()) GTEST_SKIP() << "the account database still names a home folder";
    server.on("GET", "/m.jar", Reply{200, "m", "application/java-archive", {}});
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    EXPECT_EQ(outcome.text(), "Could not find app data dir");
    // The one request shows the file is fetched before the app data folder is looked up.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Downloads, AddressesTheClientWillNotUseFailWithItsText) {
    struct Case {
        const char* url;
        std::string error;
    };
    for (const Case& c : {Case{"file:///etc/passwd", "Refused to request a file: address: only http and https are allowed"},
                          Case{"not an address", "The address is not an absolute http or https URL"}}) {
        auto outcome = run_json("download_mod", json::Value{{"url", c.url}, {"filename", "m.jar"}});
        EXPECT_EQ(outcome.text(), c.error) << c.url;
    }
    // The redirect target is refused too, and the message names the host that sent the redirect.
    server.on("GET", "/away", Reply{302, "", "", {{"Location", "file:///etc/passwd"}}});
    auto redirected = run_json("download_modrinth_mod", args("/away", "m.jar"));
    EXPECT_EQ(redirected.text(),
              "Refused the redirect from " + host() + " to a file: address: only http and https are allowed");
    EXPECT_FALSE(fs::exists(store));
}

TEST_F(Downloads, ABrokenTransferLeavesThePreviousFileWhole) {
    write_file(store / "m.jar", "the good copy");
    server.on_raw("GET", "/m.jar", [](const httplib::Request&, httplib::Response& response) {
        response.status = 200;
        // Announces 1 MiB, sends five bytes and returns false, so the server drops the transfer
        // part way.
        response.set_content_provider(1 << 20, "application/java-archive",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write("trunc", 5);
                                          return false;
                                      });
    });
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    EXPECT_FALSE(outcome.ok);
    // The error names the server's host and port.
    EXPECT_NE(outcome.text().find(host()), std::string::npos) << outcome.text();
    EXPECT_EQ(read_file(store / "m.jar"), "the good copy");
    EXPECT_FALSE(fs::exists(game_mods / "m.jar"));
}

TEST_F(Downloads, AWriteCutOffPartWayLeavesThePreviousFileWhole) {
    if (kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "Windows cannot cap a process's file size; the windows suite interrupts the write itself";
    }
    write_file(store / "m.jar", "the good copy");
    // A 64 KiB body against a 4096-byte file limit makes the write fail with errno 27; the limit
    // ends with the scope before the checks.
    server.on("GET", "/m.jar", Reply{200, std::string(64 * 1024, 'n'), "application/java-archive", {}});
    kestrovane::testing::Outcome outcome;
    {
        kestrovane::testing::FileSizeLimit limit(4096);
        outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    }
    EXPECT_EQ(outcome.text(), "File too large (os error 27)");
    EXPECT_EQ(read_file(store / "m.jar"), "the good copy");
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << "no temporary file left";
    EXPECT_FALSE(fs::exists(game_mods / "m.jar"));
}

TEST_F(Downloads, AFailedWriteLeavesNoTemporaryFile) {
    // The folder makes the final write fail; afterward the store holds only that folder.
    fs::create_directories(store / "m.jar");  // a folder where the file should go
    server.on("GET", "/m.jar", Reply{200, "m", "application/java-archive", {}});
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    EXPECT_EQ(outcome.text(), kestrovane::testing::system_error_text("Is a directory (os error 21)", 5));
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1);
}

TEST_F(Downloads, AFailedCopyIntoTheGameKeepsTheStoreCopy) {
    // A plain file at .minecraft stops the mods folder being created (errno 20, or 183 on
    // Windows). The store copy was written first and stays.
    write_file(appdata / ".minecraft", "a file where the game directory should be");
    server.on("GET", "/m.jar", Reply{200, "m", "application/java-archive", {}});
    auto outcome = run_json("download_mod", args("/m.jar", "m.jar"));
    EXPECT_EQ(outcome.text(), kestrovane::testing::system_error_text("Not a directory (os error 20)", 183));
    EXPECT_EQ(read_file(store / "m.jar"), "m");
}


// Download addresses come from service answers: a file announced larger than
// the limit is refused by every command that downloads one, before its body
// is taken in, and the earlier file of that name stays.
TEST_F(Downloads, EveryModDownloadRefusesAFileAnnouncedPastTheLimit) {
    const std::string url = server.base() + "/cdn/m.jar";
    // The marketplace answer and the Modrinth primary file both point at /cdn/m.jar, so all four
    // commands download that same path.
    server.on("POST", "/api/mods/download",
              Reply{200, json::to_text(json::Value{{"download_url", url}, {"filename", "m.jar"}}), "application/json", {}});
    server.on("GET", "/v2/project/sodium/version",
              Reply{200,
                    R"([{"id":"v1","name":"S","project_id":"p","game_versions":[],"loaders":[],"files":[{"url":")" + url +
                        R"(","filename":"m.jar","primary":true,"size":1}]}])",
                    "application/json", {}});
    write_file(store / "m.jar", "the good copy");
    const std::pair<const char*, json::Value> commands[] = {
        {"download_mod", json::Value{{"url", url}, {"filename", "m.jar"}}},
        {"download_modrinth_mod", json::Value{{"url", url}, {"filename", "m.jar"}}},
        {"download_marketplace_mod", json::Value{{"modId", "m"}}},
        {"install_perf_mod", json::Value{{"slug", "sodium"}, {"gameVersion", "1.21.4"}}},
    };
    for (const auto& [command, arguments] : commands) {
        kestrovane::testing::WatchedBody huge;
        // Each pass registers the route again with a fresh body that announces 100 GB.
        server.on_raw("GET", "/cdn/m.jar", huge.sized(200, 100'000'000'000, "application/java-archive"));
        EXPECT_EQ(run_json(command, arguments).text(), "The answer from " + host() + " is larger than 1 GiB") << command;
        // Less than 64 MiB served shows the refusal came from the announced size, before the body
        // was taken in.
        EXPECT_LT(huge.bytes_served(), 64u * 1024 * 1024) << command;
        EXPECT_EQ(read_file(store / "m.jar"), "the good copy") << command;
        EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << command;
        EXPECT_FALSE(fs::exists(game_mods / "m.jar")) << command;
    }
}

}  // namespace
