// The marketplace commands against a recording server in the service's shapes.
#include "catalogue_fixture.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::Reply;
namespace fs = std::filesystem;

// One complete record in the service's shape, spliced into list answers. It carries a created key
// that the expected listing never shows, so only the declared fields are passed on.
const std::string one_mod =
    R"({"id":"m1","name":"Better Chat","author":"ana","description":"Chat","mod_type":"jar","download_count":7,)"
    R"("thumbnail_url":"https://img.example/1.png","created":"2024-01-01"})";

// Fixture for the marketplace commands: routes are set on the inherited server, run executes a
// command and gives an outcome with ok, value and text(), and store and game_mods are the folders
// a download lands in.
class Marketplace : public kestrovane::testing::Catalogue {
protected:
    // Wraps a body as a JSON reply with status 200 unless another is given; cases that need
    // another content type build a Reply directly.
    Reply json_reply(const std::string& body, int status = 200) { return Reply{status, body, "application/json", {}}; }
    // Sets only the answer to the POST that asks for a download address; the file itself is a
    // second route each test sets.
    void serve_download(const std::string& answer) { server.on("POST", "/api/mods/download", json_reply(answer)); }
};

// A listing keeps the service's order, passes through only the declared fields, and writes null
// for a thumbnail_url the record lacks.
TEST_F(Marketplace, ListAnswersTheModsInOrder) {
    server.on("GET", "/api/mods", json_reply(R"({"mods":[)" + one_mod + R"(,{"id":"m2","name":"n","author":"b",)"
                                             R"("description":"d","mod_type":"config","download_count":0}]})"));
    auto outcome = run("get_marketplace_mods");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.text(),
              R"([{"id":"m1","name":"Better Chat","author":"ana","description":"Chat","mod_type":"jar",)"
              R"("download_count":7,"thumbnail_url":"https://img.example/1.png"},{"id":"m2","name":"n","author":"b",)"
              R"("description":"d","mod_type":"config","download_count":0,"thumbnail_url":null}])");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/api/mods");
    // Marketplace requests carry no User-Agent, while the Modrinth requests carry exactly one.
    EXPECT_FALSE(requests[0].header("User-Agent"));

    // Setting the route again replaces its answer, so an empty mods list comes back as an empty
    // array.
    server.on("GET", "/api/mods", json_reply(R"({"mods": []})"));
    EXPECT_EQ(run("get_marketplace_mods").value, json::Value::array());
}

// A failed status puts the status and the body in the text, even when the body is empty. A missing
// required field fails decoding. So does a count of 4294967296 (2^32), one past the u32 range.
// Both decoding failures name the host.
TEST_F(Marketplace, ListFailures) {
    struct Case {
        Reply reply;
        std::string error;
    };
    // The good record placed before the bad one does not rescue the listing: one bad record fails
    // the whole answer.
    for (const Case& c : {
             Case{Reply{503, "Service Unavailable", "text/plain", {}},
                  "Failed to fetch marketplace mods (503): Service Unavailable"},
             Case{Reply{500, "", "", {}}, "Failed to fetch marketplace mods (500): "},
             Case{json_reply(R"({"mods":[{"id":"1","name":"n","description":"d","mod_type":"jar","download_count":1}]})"),
                  "Could not decode the answer from " + host() + ": missing field `author`"},
             Case{json_reply(R"({"mods":[)" + one_mod + R"(,{"id":"1","name":"n","author":"a","description":"d",)"
                             R"("mod_type":"jar","download_count":4294967296}]})"),
                  "Could not decode the answer from " + host() + ": invalid value: integer `4294967296`, expected u32"},
         }) {
        server.on("GET", "/api/mods", c.reply);
        auto outcome = run("get_marketplace_mods");
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.text(), c.error);
    }
}

// There are two requests in order. First a POST whose JSON body renames modId to mod_id, then a
// GET of the address the answer names. The file is saved under the answer's filename, is readable
// in the game's mods folder, and the command answers its path in the store.
TEST_F(Marketplace, DownloadAsksForTheAddressThenFetchesAndInstalls) {
    serve_download(R"({"download_url":")" + server.base() + R"(/files/chat.jar","filename":"better-chat.jar"})");
    server.on("GET", "/files/chat.jar", Reply{200, "chat jar", "application/java-archive", {}});
    auto outcome = run("download_marketplace_mod", R"({"modId":"m1"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.value, (store / "better-chat.jar").string());
    EXPECT_EQ(read_file(game_mods / "better-chat.jar"), "chat jar");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/mods/download");
    EXPECT_EQ(requests[0].body, R"({"mod_id":"m1"})");
    // header_values rather than header, so exactly one Content-Type is required.
    EXPECT_EQ(requests[0].header_values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/files/chat.jar");
    EXPECT_FALSE(requests[1].header("User-Agent"));
}

// A filename that is not a string is treated as absent, and the file is saved as mod.jar.
TEST_F(Marketplace, DownloadWithoutAFileNameSavesModJar) {
    serve_download(R"({"download_url":")" + server.base() + R"(/f","filename":7})");
    server.on("GET", "/f", Reply{200, "x", "application/java-archive", {}});
    auto outcome = run("download_marketplace_mod", R"({"modId":"m1"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_TRUE(outcome.text().ends_with("mod.jar")) << outcome.text();
}

// Each case counts the requests made. Failures decided from the first answer stop at one. Only the
// address of a missing file reaches a second request.
TEST_F(Marketplace, DownloadFailures) {
    server.on("GET", "/missing", Reply{404, "gone", "text/plain", {}});
    struct Case {
        Reply reply;
        std::string error;
        std::size_t requests;
    };
    // A file: address is refused by scheme before any request goes out, so its count stays at one.
    for (const Case& c : {
             // A failed status gives the body after 'Download failed: ' without the status number,
             // unlike the listing's text.
             Case{Reply{404, "No such mod", "text/plain", {}}, "Download failed: No such mod", 1},
             Case{json_reply(R"({"download_url":5})"), "No download URL in response", 1},
             Case{json_reply(R"(["download_url"])"), "No download URL in response", 1},
             Case{json_reply("not json"), "", 1},
             Case{json_reply(R"({"download_url":")" + server.base() + R"(/missing"})"), "Failed to download mod file", 2},
             Case{json_reply(R"({"download_url":"file:///etc/passwd"})"),
                  "Refused to request a file: address: only http and https are allowed", 1},
         }) {
        // Resets the recorded requests so each case's count starts from zero.
        server.clear();
        server.on("POST", "/api/mods/download", c.reply);
        auto outcome = run("download_marketplace_mod", R"({"modId":"m1"})");
        EXPECT_FALSE(outcome.ok);
        // An empty expected text means only the prefix is checked, since the decoder's own wording
        // follows it.
        if (c.error.empty()) {
            EXPECT_EQ(outcome.text().rfind("Could not decode the answer from " + host() + ": ", 0), 0u) << outcome.text();
        } else {
            EXPECT_EQ(outcome.text(), c.error);
        }
        EXPECT_EQ(server.requests().size(), c.requests) << c.error;
    }
    // No case creates the store folder, because every failure comes before anything is written.
    EXPECT_FALSE(fs::exists(store));
}

// The first download_url points at port 1 and would fail, so the download succeeds only if the
// later value wins. Repeated keys nested in an unused value are accepted as well.
TEST_F(Marketplace, UntypedAnswersAcceptRepeatedKeysAndKeepTheLaterValue) {
    serve_download(R"({"download_url":"http://127.0.0.1:1/first","filename":"a.jar","download_url":")" +
                   server.base() + R"(/files/later.jar","extra":{"x":1,"x":2}})");
    server.on("GET", "/files/later.jar", Reply{200, "later", "application/java-archive", {}});
    auto download = run("download_marketplace_mod", R"({"modId":"m1"})");
    ASSERT_TRUE(download.ok) << download.text();
    EXPECT_EQ(read_file(game_mods / "a.jar"), "later");

    const std::string args = R"({"filePath":"f","name":"n","description":"d","modType":"jar","author":"a"})";
    // Publish also reads its answer untyped, so the second message, b, is the one answered.
    server.on("POST", "/api/mods/publish", json_reply(R"({"ok":{"x":1,"x":2},"message":"a","message":"b"})"));
    auto published = run("publish_mod", args);
    ASSERT_TRUE(published.ok) << published.text();
    EXPECT_EQ(published.value, "b");
}

// All three commands share the depth check. A nesting of 100000 arrays fails with the 256-level
// text naming the host, whether it sits under an unused key or is the whole answer.
TEST_F(Marketplace, AnswersNestedPastTheReadersLimitFailToDecode) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    server.on("GET", "/api/mods", json_reply(R"({"x":)" + deep + R"(,"mods":[]})"));
    serve_download(R"({"x":)" + deep + R"(,"download_url":"http://127.0.0.1:1/f"})");
    server.on("POST", "/api/mods/publish", json_reply(deep));
    const std::string publish_args = R"({"filePath":"f","name":"n","description":"d","modType":"jar","author":"a"})";
    using Call = std::pair<std::string, std::string>;
    for (const auto& [command, args] : {Call{"get_marketplace_mods", "{}"},
                                        Call{"download_marketplace_mod", R"({"modId":"m"})"},
                                        Call{"publish_mod", publish_args}}) {
        auto outcome = run(command, args);
        EXPECT_FALSE(outcome.ok) << command;
        EXPECT_TRUE(outcome.text().starts_with("Could not decode the answer from " + host() + ": parse error at line 1"))
            << outcome.text();
        EXPECT_TRUE(outcome.text().ends_with(": nesting deeper than 256 levels")) << outcome.text();
    }
}

TEST_F(Marketplace, DownloadRefusesAFileNameThatIsNotBareBeforeFetching) {
    server.on("GET", "/f", Reply{200, "x", "application/java-archive", {}});
    for (const char* name : {"../evil.jar", "a/b.jar", "a\\\\b.jar", "..", "", "chat.jar\\u0000.exe"}) {
        server.clear();
        serve_download(R"({"download_url":")" + server.base() + R"(/f","filename":")" + name + R"("})");
        auto outcome = run("download_marketplace_mod", R"({"modId":"m1"})");
        EXPECT_EQ(outcome.text(), "Invalid mod filename") << name;
        EXPECT_EQ(server.requests().size(), 1u) << name;
    }
    EXPECT_FALSE(fs::exists(store));
}

// filePath is required in the arguments but not sent: the body has author, description, mod_type
// and name, with keys in alphabetical order.
TEST_F(Marketplace, PublishSendsTheFourFieldsAndAnswersTheMessage) {
    server.on("POST", "/api/mods/publish", json_reply(R"({"message":"Queued as #12"})"));
    auto outcome = run("publish_mod", R"({"filePath":"/home/p/m.jar","name":"My Mod","description":"Does things",)"
                                      R"("modType":"jar","author":"ana"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.value, "Queued as #12");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/mods/publish");
    EXPECT_EQ(requests[0].body, R"({"author":"ana","description":"Does things","mod_type":"jar","name":"My Mod"})");
    EXPECT_EQ(requests[0].header_values("Content-Type"), std::vector<std::string>{"application/json"});
}

// A missing or non-string message falls back to 'Submitted for review', and an empty string is
// kept as it is. A failed status prefixes the body, and an empty body fails to decode. Failure
// texts are checked only by prefix.
TEST_F(Marketplace, PublishAnswers) {
    const std::string args = R"({"filePath":"f","name":"n","description":"d","modType":"config","author":"a"})";
    struct Case {
        Reply reply;
        bool ok;
        std::string text;
    };
    for (const Case& c : {
             Case{json_reply("{}"), true, "Submitted for review"},
             Case{json_reply(R"({"message":5})"), true, "Submitted for review"},
             Case{json_reply(R"({"message":""})"), true, ""},
             Case{Reply{400, "name taken", "text/plain", {}}, false, "Failed to submit mod: name taken"},
             Case{json_reply(""), false, "Could not decode the answer from " + host() + ": "},
         }) {
        server.on("POST", "/api/mods/publish", c.reply);
        auto outcome = run("publish_mod", args);
        EXPECT_EQ(outcome.ok, c.ok) << outcome.text();
        if (c.ok) {
            EXPECT_EQ(outcome.text(), c.text);
        } else {
            EXPECT_EQ(outcome.text().rfind(c.text, 0), 0u) << outcome.text();
        }
    }
    // Without filePath the arguments are refused with the contract's message naming the key, even
    // though the path is never sent.
    auto without_path = run("publish_mod", R"({"name":"n","description":"d","modType":"jar","author":"a"})");
    EXPECT_EQ(without_path.text(),
              "invalid args `filePath` for command `publish_mod`: command publish_mod missing required key filePath");
}

}  // namespace
