// Modrinth search and version listing against a recording server answering
// Modrinth's own answers.
#include "commands/marketplace/modrinth.hpp"

#include "catalogue_fixture.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::Reply;
using std::nullopt;

// Adds nothing to the catalogue fixture. Searches go to settings.modrinth_api_base, which tests
// can repoint through test.services.settings.
class Modrinth : public kestrovane::testing::Catalogue {};

// The query is percent-encoded as UTF-8 bytes, with space as %20 and & and = escaped, and the
// facets as an encoded JSON array of arrays. In every case project_type:mod comes first, then
// versions, then categories for the loader. An empty game version adds no facet, and limit=20 and
// index=relevance never change.
TEST(ModrinthAddresses, SearchAddressEncodesTheQueryAndFacets) {
    struct Case {
        const char* query;
        std::optional<std::string> game_version;
        std::optional<std::string> loader;
        const char* tail;
    };
    for (const Case& c : {
             Case{"sodium extra", nullopt, nullopt,
                  "/search?query=sodium%20extra&facets=%5B%5B%22project_type%3Amod%22%5D%5D&limit=20&index=relevance"},
             Case{"", std::string(""), nullopt,
                  "/search?query=&facets=%5B%5B%22project_type%3Amod%22%5D%5D&limit=20&index=relevance"},
             Case{"caf\xC3\xA9", std::string("1.21.4"), std::string("fabric"),
                  "/search?query=caf%C3%A9&facets=%5B%5B%22project_type%3Amod%22%5D%2C%5B%22versions%3A1.21.4%22%5D%2C"
                  "%5B%22categories%3Afabric%22%5D%5D&limit=20&index=relevance"},
             Case{"a&b=c", nullopt, std::string("quilt"),
                  "/search?query=a%26b%3Dc&facets=%5B%5B%22project_type%3Amod%22%5D%2C%5B%22categories%3Aquilt%22%5D%5D"
                  "&limit=20&index=relevance"},
         }) {
        EXPECT_EQ(search_address("https://api.example/v2", c.query, c.game_version, c.loader),
                  std::string("https://api.example/v2") + c.tail)
            << c.query;
    }
    // Unencoded, 1.21.4 and fabric give three one-element arrays. The encoded form writes [ as
    // %5B, " as %22, : as %3A and , as %2C.
    EXPECT_EQ(search_facets(std::string("1.21.4"), std::string("fabric")),
              R"([["project_type:mod"],["versions:1.21.4"],["categories:fabric"]])");
    // The value sits inside a JSON string, so a quote comes out escaped instead of closing the
    // string.
    EXPECT_EQ(search_facets(std::string("a\"b"), nullopt), R"([["project_type:mod"],["versions:a\"b"]])");
}

// Filters are added as one-element JSON arrays only when given and non-empty; with neither, the
// address has no query at all.
TEST(ModrinthAddresses, VersionsAddressAddsOnlyTheFiltersGiven) {
    struct Case {
        std::optional<std::string> game_version;
        std::optional<std::string> loader;
        const char* tail;
    };
    for (const Case& c : {Case{nullopt, nullopt, "/project/AANobbMI/version"},
                          Case{std::string(""), std::string(""), "/project/AANobbMI/version"},
                          Case{nullopt, std::string("fabric"), "/project/AANobbMI/version?loaders=%5B%22fabric%22%5D"},
                          Case{std::string("1.21.4"), std::string("fabric"),
                               "/project/AANobbMI/version?game_versions=%5B%221.21.4%22%5D&loaders=%5B%22fabric%22%5D"}}) {
        // The base B is joined as it stands, showing nothing is inserted between the base and
        // /project.
        EXPECT_EQ(versions_address("B", "AANobbMI", c.game_version, c.loader), std::string("B") + c.tail);
    }
}

// Hits come back in order with ids prefixed modrinth_. The request carries exactly one User-Agent,
// built from the contact domain in the settings.
TEST_F(Modrinth, SearchAnswersTheHitsInOrderAndSendsTheUserAgent) {
    server.on("GET", "/v2/search", fixture_reply("modrinth-search.aternos-fixture.json"));
    auto outcome = run("search_modrinth", R"({"query":"sodium extra","gameVersion":"1.21.4","loader":"fabric"})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    ASSERT_EQ(outcome.value.size(), 3u);
    EXPECT_EQ(outcome.value[0]["id"], "modrinth_P7dR8mSH");
    EXPECT_EQ(outcome.value[1]["slug"], "sodium");
    EXPECT_EQ(outcome.value[2]["slug"], "iris");
    EXPECT_EQ(outcome.value[1]["mod_type"], "fabric");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target,
              "/v2/search?query=sodium%20extra&facets=%5B%5B%22project_type%3Amod%22%5D%2C%5B%22versions%3A1.21.4%22%5D"
              "%2C%5B%22categories%3Afabric%22%5D%5D&limit=20&index=relevance");
    EXPECT_EQ(requests[0].header_values("User-Agent"), std::vector<std::string>{user_agent()});
    EXPECT_EQ(user_agent(), "Kestrovane/1.0 (" + test.services.settings.modrinth_contact_domain + ")");
}

// A failed status, rate limiting (429) included, is not an error: the search answers an empty list
// and ignores the non-JSON body.
TEST_F(Modrinth, SearchAnswersAnEmptyListForAFailedStatus) {
    for (int status : {429, 500, 404}) {
        server.on("GET", "/v2/search", Reply{status, "not json at all", "text/plain", {}});
        auto outcome = run("search_modrinth", R"({"query":"","gameVersion":null})");
        ASSERT_TRUE(outcome.ok) << status << ": " << outcome.text();
        EXPECT_EQ(outcome.value, json::Value::array()) << status;
    }
}

// Its body is not read: a failed search ends as soon as the status is known.
TEST_F(Modrinth, AFailedSearchDoesNotWaitForItsBody) {
    kestrovane::testing::WatchedBody trickle;
    // held(500) sends the status and keeps the body back until release() is called.
    server.on_raw("GET", "/v2/search", trickle.held(500));
    auto outcome = run("search_modrinth", R"({"query":"x"})");
    // Read before release(): run has already returned, so false here shows the command did not
    // wait for the body.
    const bool finished_first = trickle.finished();
    trickle.release();
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.value, json::Value::array());
    EXPECT_FALSE(finished_first) << "answered while the body was still held back";
}

// One byte past http::answer_size_limit fails with the host named and the limit stated as 64 MiB.
TEST_F(Modrinth, AnAnswerPastTheSizeLimitFailsNamingTheHost) {
    kestrovane::testing::WatchedBody huge;
    server.on_raw("GET", "/v2/search", huge.sized(200, http::answer_size_limit + 1));
    auto outcome = run("search_modrinth", R"({"query":"x"})");
    EXPECT_EQ(outcome.text(), "The answer from " + host() + " is larger than 64 MiB");
}

// Removing author from the second hit fails the whole search, not just that hit. A non-JSON body
// under status 200 is also a decoding failure, checked only by its prefix.
TEST_F(Modrinth, SearchFailsWithTheDecodingTextWhenOneHitIsBad) {
    auto answer = json::parse(kestrovane::testing::read_file(std::string(KESTROVANE_FIXTURES_DIR) +
                                                             "/modrinth-search.aternos-fixture.json"))
                      .value();
    answer["hits"][1].erase("author");
    server.on("GET", "/v2/search", Reply{200, json::to_text(answer), "application/json", {}});
    auto outcome = run("search_modrinth", R"({"query":"x"})");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Could not decode the answer from " + host() + ": missing field `author`");

    server.on("GET", "/v2/search", Reply{200, "<html>busy</html>", "text/html", {}});
    outcome = run("search_modrinth", R"({"query":"x"})");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text().rfind("Could not decode the answer from " + host() + ": ", 0), 0u) << outcome.text();
}

// The whole body is parsed, including keys the search ignores. A deep value under an unused key
// hits the depth limit, and a byte after the document is refused. Repeated url and gallery keys
// still leave one hit answered.
TEST_F(Modrinth, SearchReadsTheWholeAnswerAndOnlyTheKeysItDeclares) {
    const std::string deep_prefix = R"({"hits":[],"skipped":)";
    const std::string hit = R"({"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":1,)"
                            R"("categories":[],"gallery":[{"url":"x","url":"y"}],"gallery":[]})";
    struct Case {
        std::string body;
        std::string error;  // empty: one hit is answered
    };
    // deep_prefix is 21 characters, so the depth error's column is 21 plus json::max_depth. The
    // NUL follows the 11-character document, at column 12.
    for (const Case& c : {
             Case{deep_prefix + std::string(100000, '[') + std::string(100000, ']') + R"(,"total_hits":0})",
                  "Could not decode the answer from " + host() + ": parse error at line 1, column " +
                      std::to_string(deep_prefix.size() + json::max_depth) + ": nesting deeper than 256 levels"},
             Case{R"({"hits":[)" + hit + "]}", ""},
             Case{std::string(R"({"hits":[]})") + '\0' + "garbage",
                  "Could not decode the answer from " + host() +
                      ": parse error at line 1, column 12: unexpected byte 0x00 after the document"},
         }) {
        server.on("GET", "/v2/search", Reply{200, c.body, "application/json", {}});
        auto outcome = run("search_modrinth", R"({"query":"x"})");
        if (c.error.empty()) {
            ASSERT_TRUE(outcome.ok) << outcome.text();
            EXPECT_EQ(outcome.value.size(), 1u);
        } else {
            // Shows (answered) on success, so a case that should have failed prints a readable
            // mismatch.
            EXPECT_EQ(outcome.ok ? "(answered)" : outcome.text(), c.error);
        }
    }
}

// With nothing answering on port 1, the client's own connection text is passed on unchanged.
TEST_F(Modrinth, SearchPassesOnTheClientsTextWhenNothingAnswers) {
    test.services.settings.modrinth_api_base = "http://127.0.0.1:1/v2";
    auto outcome = run("search_modrinth", R"({"query":"x"})");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Could not connect to 127.0.0.1:1: Connection refused");
}

// A loader that is not a string is refused while the arguments are read, before any request goes
// out.
TEST_F(Modrinth, SearchArgumentsAreReadByTheContract) {
    auto outcome = run("search_modrinth", R"({"query":"x","loader":5})");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(),
              "invalid args `loader` for command `search_modrinth`: invalid type: integer `5`, expected a string");
    EXPECT_TRUE(server.requests().empty());
}

// Null filters add no query. The expected text holds only id, name, project_id, game_versions,
// loaders and files, and each file only url, filename, primary and size.
TEST_F(Modrinth, VersionsAnswerTheListWithOnlyTheRecordsKeys) {
    server.on("GET", "/v2/project/AABBCCDD/version", fixture_reply("modrinth-project-versions.openapi-example.json"));
    auto outcome = run("get_modrinth_versions", R"({"projectId":"AABBCCDD","gameVersion":null,"loader":null})");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.text(),
              R"([{"id":"IIJJKKLL","name":"Version 1.0.0","project_id":"AABBCCDD","game_versions":["1.16.5","1.17.1"],)"
              R"("loaders":["fabric","forge"],"files":[{"url":"https://cdn.modrinth.com/data/AABBCCDD/versions/1.0.0/)"
              R"(my_file.jar","filename":"my_file.jar","primary":false,"size":1097270}]}])");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/v2/project/AABBCCDD/version");
    EXPECT_EQ(requests[0].header_values("User-Agent"), std::vector<std::string>{user_agent()});

    // Only this call's address is checked, which carries both filters in the same form as the
    // search facets.
    run("get_modrinth_versions", R"({"projectId":"AABBCCDD","gameVersion":"1.21.4","loader":"fabric"})");
    EXPECT_EQ(server.requests().at(1).target,
              "/v2/project/AABBCCDD/version?game_versions=%5B%221.21.4%22%5D&loaders=%5B%22fabric%22%5D");
}

// Every failure names the project. A failed status gives the body, then the status in parentheses,
// so an empty body leaves two spaces. A decoding failure wraps the decoder's text, and a refused
// connection becomes a network error.
TEST_F(Modrinth, VersionsFailuresNameTheProject) {
    struct Case {
        Reply reply;
        std::string error;
    };
    for (const Case& c : {
             Case{Reply{404, "", "", {}}, "Modrinth API error for project 'p1':  (404)"},
             Case{Reply{500, "Internal trouble", "text/plain", {}},
                  "Modrinth API error for project 'p1': Internal trouble (500)"},
             Case{Reply{200, R"([{"id":"v"}])", "application/json", {}},
                  "Failed to parse Modrinth API response for project 'p1': Could not decode the answer from " + host() +
                      ": missing field `name`"},
         }) {
        server.on("GET", "/v2/project/p1/version", c.reply);
        auto outcome = run("get_modrinth_versions", R"({"projectId":"p1"})");
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.text(), c.error);
    }

    test.services.settings.modrinth_api_base = "http://127.0.0.1:1/v2";
    auto outcome = run("get_modrinth_versions", R"({"projectId":"p1"})");
    EXPECT_EQ(outcome.text(),
              "Network error when fetching Modrinth versions for project 'p1': Could not connect to 127.0.0.1:1: "
              "Connection refused");
}

TEST_F(Modrinth, AnUnreadableErrorBodyIsAnUnknownError) {
    // The provider promises 100 bytes, writes 3 and returns false to abort, so the error body
    // cannot be read in full.
    server.on_raw("GET", "/v2/project/p1/version", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write("cut", 3);
            return false;
        });
    });
    auto outcome = run("get_modrinth_versions", R"({"projectId":"p1"})");
    // An unreadable body falls back to Unknown error, while the status is still reported.
    EXPECT_EQ(outcome.text(), "Modrinth API error for project 'p1': Unknown error (503)");
}

}  // namespace
