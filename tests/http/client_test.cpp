// The shared client against real servers on 127.0.0.1.
#include "http/client.hpp"

#include <gtest/gtest.h>

#include "support/http_server.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;
using namespace kestrovane::http;
using kestrovane::testing::RecordingServer;
using kestrovane::testing::Reply;
using kestrovane::testing::ResettingServer;
using kestrovane::testing::wait_for;

class HttpClient : public ::testing::Test {
protected:
    RecordingServer server;
    Runtime runtime{2, 2};
    std::shared_ptr<Client> client = make_client().value();

    Result<Response> send(Request request) { return wait_for(runtime, client->send(std::move(request))); }
    Result<Response> get(const std::string& url) { return send(Request{Method::get, url, {}, {}}); }
};

TEST_F(HttpClient, GetSendsOnlyTheHeadersGivenAndReadsStatusAndBody) {
    server.on("GET", "/v2/search", Reply{200, R"({"hits":[]})", "application/json", {}});
    auto response = send(Request{Method::get, server.base() + "/v2/search?query=a%20b&facets=[\"x\"]",
                                 {{"User-Agent", "Kestrovane/1.0 (example.org)"}}, {}});
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(response->success());
    EXPECT_EQ(*response->text(), R"({"hits":[]})");
    EXPECT_EQ(response->json()->at("hits").size(), 0u);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v2/search?query=a%20b&facets=[%22x%22]");
    EXPECT_EQ(requests[0].header_values("User-Agent"), std::vector<std::string>{"Kestrovane/1.0 (example.org)"});
    std::vector<std::string> names;
    for (const auto& [name, value] : requests[0].headers) names.push_back(name);
    // Not even the client library's own "Accept: */*".
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "User-Agent"}));
}

TEST_F(HttpClient, WithoutAUserAgentNoneIsSent) {
    server.on("GET", "/file.jar", Reply{200, "bytes", "application/java-archive", {}});
    ASSERT_TRUE(get(server.base() + "/file.jar"));
    EXPECT_FALSE(server.requests().at(0).header("User-Agent"));
}

TEST_F(HttpClient, PostsJsonAndFormBodies) {
    server.on("POST", "/api/mods/download", Reply{200, "{}", "application/json", {}});
    json::SortedObject object;
    object["mod_id"] = "m1";
    object["author"] = "me";
    ASSERT_TRUE(send(Request{Method::post, server.base() + "/api/mods/download", {}, json_body(object)}));
    ASSERT_TRUE(send(Request{Method::post, server.base() + "/api/mods/download", {},
                             form_body({{"code", "a b"}, {"grant_type", "authorization_code"}})}));
    ASSERT_TRUE(send(Request{Method::post, server.base() + "/api/mods/download", {}, {}}));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"author":"me","mod_id":"m1"})");
    EXPECT_EQ(requests[0].header_values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_FALSE(requests[0].header("Expect"));
    EXPECT_EQ(requests[1].body, "code=a+b&grant_type=authorization_code");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[2].body, "");
    EXPECT_FALSE(requests[2].header("Content-Type"));
}

TEST_F(HttpClient, AnyStatusIsAnAnswer) {
    server.on("GET", "/gone", Reply{404, "not here", "text/plain", {}});
    auto response = get(server.base() + "/gone");
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 404);
    EXPECT_FALSE(response->success());
    EXPECT_EQ(*response->text(), "not here");
}

TEST_F(HttpClient, TextIsDecodedByTheDeclaredCharset) {
    struct Case {
        const char* content_type;
        std::string body;
        std::string text;
    };
    for (const Case& c : {Case{"text/plain", "caf\xC3\xA9", "caf\xC3\xA9"},
                          Case{"text/plain; charset=ISO-8859-1", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
                          Case{"text/plain; charset=\"utf-8\"", "\xEF\xBB\xBFok", "ok"},
                          Case{"text/plain; charset=no-such-charset", "a\xFF", "a\xEF\xBF\xBD"}}) {
        server.on("GET", "/text", Reply{200, c.body, c.content_type, {}});
        auto response = get(server.base() + "/text");
        ASSERT_TRUE(response) << response.error();
        EXPECT_EQ(*response->text(), c.text) << c.content_type;
    }
}

TEST_F(HttpClient, ABodyThatIsNotJsonFailsToDecodeNamingTheHost) {
    server.on("GET", "/bad", Reply{200, "<html>", "text/html", {}});
    auto response = get(server.base() + "/bad");
    ASSERT_TRUE(response);
    auto value = response->json();
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().rfind("Could not decode the answer from 127.0.0.1:" + std::to_string(server.port()) + ": ", 0),
              0u)
        << value.error();
}

TEST_F(HttpClient, FollowsRedirectsAndReportsTheFinalStatus) {
    server.on("GET", "/old", Reply{302, "", "", {{"Location", "/new"}}});
    server.on("GET", "/new", Reply{201, "moved", "text/plain", {}});
    auto response = get(server.base() + "/old");
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(*response->text(), "moved");
}

TEST_F(HttpClient, RefusesRedirectsToOtherSchemesAndEndlessRedirects) {
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    server.on("GET", "/to-file", Reply{302, "", "", {{"Location", "file:///etc/passwd"}}});
    server.on("GET", "/to-ftp", Reply{302, "", "", {{"Location", "ftp://evil.example/x"}}});
    server.on("GET", "/loop", Reply{302, "", "", {{"Location", "/loop"}}});
    auto to_file = get(server.base() + "/to-file");
    ASSERT_FALSE(to_file);
    EXPECT_EQ(to_file.error(),
              "Refused the redirect from " + host + " to a file: address: only http and https are allowed");
    // Named for where the redirect came from, not where it pointed.
    auto to_ftp = get(server.base() + "/to-ftp");
    ASSERT_FALSE(to_ftp);
    EXPECT_EQ(to_ftp.error(),
              "Refused the redirect from " + host + " to an ftp: address: only http and https are allowed");
    auto loop = get(server.base() + "/loop");
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error(), "Too many redirects from " + host + " (more than 10)");
    EXPECT_EQ(server.requests().size(), 2u + 11u);
}

TEST_F(HttpClient, RefusedAddressesAreNeverSent) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "no address"}) {
        auto response = get(url);
        EXPECT_FALSE(response) << url;
    }
    auto header = send(Request{Method::get, server.base() + "/x", {{"X-Bad", "a\r\nInjected: yes"}}, {}});
    ASSERT_FALSE(header);
    EXPECT_EQ(header.error(), "Refused to send a malformed header to 127.0.0.1:" + std::to_string(server.port()));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClient, ConnectionFailuresNameTheHostAndTheReason) {
    int closed_port = 0;
    {
        RecordingServer gone;
        closed_port = gone.port();
    }
    auto refused = get("http://127.0.0.1:" + std::to_string(closed_port) + "/x?token=secret");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Could not connect to 127.0.0.1:" + std::to_string(closed_port) + ": Connection refused");

    ResettingServer resetting;
    auto reset = get(resetting.base() + "/x?token=secret");
    ASSERT_FALSE(reset);
    EXPECT_NE(reset.error().find("127.0.0.1:"), std::string::npos) << reset.error();
    EXPECT_EQ(reset.error().find("secret"), std::string::npos) << reset.error();
}

TEST_F(HttpClient, ABodyCutShortKeepsTheStatusAndFailsTheBody) {
    server.on_raw("GET", "/cut", [](const httplib::Request&, httplib::Response& response) {
        response.status = 200;
        response.set_content_provider(1000, "application/java-archive",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write("partial", 7);
                                          return false;  // the connection drops here
                                      });
    });
    auto response = get(server.base() + "/cut");
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 200);
    EXPECT_FALSE(response->bytes());
    EXPECT_FALSE(response->text());
    EXPECT_FALSE(response->json());
    EXPECT_NE(response->bytes().error().find("127.0.0.1:"), std::string::npos) << response->bytes().error();
}

TEST_F(HttpClient, AFailedAnswersBodyIsWaitedForOnlyWhenAsked) {
    kestrovane::testing::WatchedBody skipped;
    server.on_raw("GET", "/skipped", skipped.held(404, "text/plain"));
    Request request{Method::get, server.base() + "/skipped", {}, {}};
    request.read_failure_body = false;
    auto response = send(request);
    const bool finished_first = skipped.finished();
    skipped.release();
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 404);
    EXPECT_FALSE(finished_first) << "answered while the body was still held back";
    ASSERT_FALSE(response->bytes());
    EXPECT_EQ(response->bytes().error(),
              "The body of the failed answer from 127.0.0.1:" + std::to_string(server.port()) + " was not read");

    kestrovane::testing::WatchedBody read;
    server.on_raw("GET", "/read", read.held(404, "text/plain"));
    read.release();
    auto whole = get(server.base() + "/read");
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole->text(), "first part,second part");
}

TEST_F(HttpClient, ABodyPastItsLimitIsUnreadableNamingTheHost) {
    server.on("GET", "/ten", Reply{200, "0123456789", "text/plain", {}});
    server.on("GET", "/eleven", Reply{200, "0123456789a", "text/plain", {}});
    auto limited = [&](const std::string& path, std::optional<std::size_t> limit) {
        Request request{Method::get, server.base() + path, {}, {}};
        request.body_limit = limit;
        return send(request);
    };
    EXPECT_EQ(*limited("/ten", 10)->text(), "0123456789");
    auto over = limited("/eleven", 10);
    ASSERT_TRUE(over) << over.error();
    EXPECT_EQ(over->status, 200);
    ASSERT_FALSE(over->bytes());
    EXPECT_EQ(over->bytes().error(), "The answer from 127.0.0.1:" + std::to_string(server.port()) +
                                         " is larger than 10 bytes");
    EXPECT_EQ(*limited("/eleven", std::nullopt)->text(), "0123456789a");
}

TEST_F(HttpClient, ReusesConnectionsAcrossRequestsAndServesManyAtOnce) {
    server.on("GET", "/n", Reply{200, "n", "text/plain", {}});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(get(server.base() + "/n"));
    EXPECT_EQ(server.connections(), 1u);

    constexpr int many = 40;
    std::vector<std::future<Result<Response>>> answers;
    std::vector<std::promise<Result<Response>>> promises(many);
    for (int i = 0; i < many; ++i) {
        answers.push_back(promises[i].get_future());
        runtime.spawn(kestrovane::testing::deliver_to(client->send(Request{Method::get, server.base() + "/n", {}, {}}),
                                                      &promises[i]));
    }
    for (auto& answer : answers) {
        auto response = answer.get();
        ASSERT_TRUE(response) << response.error();
        EXPECT_EQ(*response->text(), "n");
    }
    EXPECT_EQ(server.requests().size(), 5u + many);
}

}  // namespace
