// The five requests of the token chain against recording servers on
// 127.0.0.1 that answer with the services' recorded answers.
#include "commands/oauth/token_chain.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "signin/signin_services.hpp"
#include "support/temp_dir.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::read_file;
using kestrovane::testing::RecordedRequest;
using kestrovane::testing::RecordingServer;
using kestrovane::testing::Reply;
using kestrovane::testing::SigninServices;
using kestrovane::testing::wait_for;

// Reads a recorded answer from KESTROVANE_FIXTURES_DIR and parses it, assuming it is valid JSON.
json::Value fixture_json(const std::string& name) {
    return json::parse(read_file(std::string(KESTROVANE_FIXTURES_DIR) + "/" + name)).value();
}

std::string host_of(const RecordingServer& server) { return "127.0.0.1:" + std::to_string(server.port()); }

// A base where nothing listens any more.
std::string closed_base() {
    // The base is read while the server lives; the server ends when `gone` leaves scope at the
    // return, so connecting to that base is refused.
    RecordingServer gone;
    return gone.base();
}

// Names only, in the order request.headers holds them, so the exact header set of a request can be
// compared.
std::vector<std::string> header_names(const RecordedRequest& request) {
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) names.push_back(name);
    return names;
}

// Members start in declaration order, so settings is built from services after the servers exist.
class TokenChain : public ::testing::Test {
protected:
    template <class T>
    Result<T> run(Task<Result<T>> task) {
        return wait_for(runtime, std::move(task));
    }

    SigninServices services;
    Settings settings = services.settings();
    Runtime runtime{2, 1};
    std::shared_ptr<http::Client> client = http::make_client().value();
};

// Runs the chain one step at a time, each step taking the previous step's answer, and checks every
// request each server recorded.
TEST_F(TokenChain, EachStepSendsItsRequestAndReadsItsAnswer) {
    // The code goes on exactly as captured; the form encoding encodes it.
    auto ms_token = run(exchange_code_for_ms_token(*client, settings, "M.C5_BAY.2.U%2B x"));
    ASSERT_TRUE(ms_token) << ms_token.error();
    EXPECT_EQ(*ms_token, "token here");
    auto token_request = services.signin.requests().at(0);
    EXPECT_EQ(token_request.method, "POST");
    EXPECT_EQ(token_request.target, "/oauth20_token.srf");
    EXPECT_EQ(token_request.header_values("Content-Type"),
              std::vector<std::string>{"application/x-www-form-urlencoded"});
    EXPECT_EQ(token_request.body, "client_id=00000000402b5328&code=M.C5_BAY.2.U%252B+x&redirect_uri=http%3A%2F%2F127.0.0.1%3A" +
                                      std::to_string(services.signin.port()) +
                                      "%2Foauth20_desktop.srf&grant_type=authorization_code");

    auto xbl_token = run(authenticate_with_xbl(*client, settings, *ms_token));
    ASSERT_TRUE(xbl_token) << xbl_token.error();
    EXPECT_EQ(*xbl_token, "token");
    auto xbl_request = services.xbl.requests().at(0);
    EXPECT_EQ(xbl_request.method, "POST");
    EXPECT_EQ(xbl_request.target, "/user/authenticate");
    EXPECT_EQ(xbl_request.header_values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(xbl_request.header_values("Accept"), std::vector<std::string>{"application/json"});
    // The documented body, in its key order; the site is the host the request went to.
    json::Value xbl_body = fixture_json("msauth-02-xbl-user-authenticate-request.json");
    // SiteName is the host alone, without the port, and RpsTicket is "d=" followed by the
    // Microsoft token.
    xbl_body["Properties"]["SiteName"] = "127.0.0.1";
    xbl_body["Properties"]["RpsTicket"] = "d=token here";
    // The body is compared as text, so key order and formatting must match the recorded request
    // exactly.
    EXPECT_EQ(xbl_request.body, json::to_text(xbl_body));

    auto identity = run(authenticate_with_xsts(*client, settings, *xbl_token));
    ASSERT_TRUE(identity) << identity.error();
    EXPECT_EQ(identity->user_hash, "userhash");
    EXPECT_EQ(identity->token, "token");
    auto xsts_request = services.xsts.requests().at(0);
    EXPECT_EQ(xsts_request.method, "POST");
    EXPECT_EQ(xsts_request.target, "/xsts/authorize");
    EXPECT_EQ(xsts_request.header_values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(xsts_request.header_values("Accept"), std::vector<std::string>{"application/json"});
    json::Value xsts_body = fixture_json("msauth-04-xsts-authorize-request.json");
    // UserTokens holds only the XBL token from the step before.
    xsts_body["Properties"]["UserTokens"] = json::Value::array({"token"});
    EXPECT_EQ(xsts_request.body, json::to_text(xsts_body));

    auto game_token = run(authenticate_with_minecraft(*client, settings, *identity));
    ASSERT_TRUE(game_token) << game_token.error();
    EXPECT_EQ(*game_token, "minecraft access token");
    auto login_request = services.game.requests().at(0);
    EXPECT_EQ(login_request.method, "POST");
    EXPECT_EQ(login_request.target, "/authentication/login_with_xbox");
    // The identity token is "XBL3.0 x=" then the user hash, a ';' and the XSTS token.
    EXPECT_EQ(login_request.body, R"({"identityToken":"XBL3.0 x=userhash;token"})");
    // Nothing but the JSON content type: no Accept, not even the client library's default.
    EXPECT_EQ(header_names(login_request), (std::vector<std::string>{"Content-Length", "Content-Type", "Host"}));
    EXPECT_EQ(login_request.header("Content-Type"), "application/json");

    auto profile = run(get_minecraft_profile(*client, settings, *game_token));
    ASSERT_TRUE(profile) << profile.error();
    EXPECT_EQ(profile->name, "HowDoesAuthWork");
    EXPECT_EQ(profile->id, "986dec87b7ec47ff89ff033fdb95c4b5");
    // The game server records the login first, so the profile request sits at index 1.
    auto profile_request = services.game.requests().at(1);
    EXPECT_EQ(profile_request.method, "GET");
    EXPECT_EQ(profile_request.target, "/minecraft/profile");
    EXPECT_EQ(profile_request.header_values("Authorization"),
              std::vector<std::string>{"Bearer minecraft access token"});
    EXPECT_FALSE(profile_request.header("Accept"));
    EXPECT_EQ(profile_request.body, "");
}

// One step of the chain as the failure table sees it: its server, route,
// texts and the first field its answer needs.
struct Step {
    const char* name;
    RecordingServer* server;
    const char* method;
    const char* path;
    // A pointer to the Settings member holding this step's base, so the unreachable case can swap
    // just that one base.
    std::string Settings::*base;
    std::string send_failed;
    std::string rejected;
    const char* required_field;
    // Returns "ok" on success or the failure carrying the step's error text.
    std::function<Result<std::string>(const Settings&)> run;  // the error text, or "ok"
};

TEST_F(TokenChain, EveryStepHasItsThreeFailures) {
    // Maps any success to "ok" and passes a failure through, so one string check serves all five
    // steps whatever their result type.
    auto error_of = [this](auto task) -> Result<std::string> {
        auto result = wait_for(runtime, std::move(task));
        if (!result) return result.failure();
        return std::string("ok");
    };
    // A fixed identity, so the login step can run without the XSTS step before it.
    XstsIdentity identity{"userhash", "xsts-token"};
    const Step steps[] = {
        {"token", &services.signin, "POST", "/oauth20_token.srf", &Settings::signin_base,
         "MS token request failed: ", "Microsoft rejected token exchange: ", "access_token",
         [&](const Settings& s) { return error_of(exchange_code_for_ms_token(*client, s, "code")); }},
        {"xbl", &services.xbl, "POST", "/user/authenticate", &Settings::xbl_base, "XBL auth failed: ",
         "XBL rejected auth: ", "Token",
         [&](const Settings& s) { return error_of(authenticate_with_xbl(*client, s, "ms-token")); }},
        {"xsts", &services.xsts, "POST", "/xsts/authorize", &Settings::xsts_base, "XSTS auth failed: ",
         "XSTS rejected auth: ", "Token",
         [&](const Settings& s) { return error_of(authenticate_with_xsts(*client, s, "xbl-token")); }},
        {"login", &services.game, "POST", "/authentication/login_with_xbox", &Settings::game_services_base,
         "Minecraft login failed: ", "Minecraft rejected login: ", "access_token",
         [&](const Settings& s) { return error_of(authenticate_with_minecraft(*client, s, identity)); }},
        {"profile", &services.game, "GET", "/minecraft/profile", &Settings::game_services_base,
         "Profile request failed: ", "Could not fetch profile: ", "name",
         [&](const Settings& s) { return error_of(get_minecraft_profile(*client, s, "game-token")); }},
    };
    // Each step meets, in order, a success, a refused connection, a rejection with a body, a
    // rejection whose body breaks off, an answer missing its field and an answer that is not JSON;
    // each reply set here replaces the one before on that route.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        auto result = step.run(settings);
        // The recorded answer must succeed first, so each failure below is caused only by the
        // change made for it.
        ASSERT_TRUE(result) << result.error();

        // No answer at all: the prefix and the client's own text.
        Settings unreachable = settings;
        unreachable.*step.base = closed_base();
        result = step.run(unreachable);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), step.send_failed + "Could not connect to " + (unreachable.*step.base).substr(7) +
                                      ": Connection refused");

        // The body's UTF-8 bytes reach the error text unchanged after the step's rejection prefix.
        step.server->on(step.method, step.path, Reply{403, "denied: caf\xC3\xA9", "text/plain; charset=utf-8", {}});
        result = step.run(settings);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), step.rejected + "denied: caf\xC3\xA9");

        // A rejection whose body breaks off: the prefix alone.
        step.server->on_raw(step.method, step.path, [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("par", 3);
                return false;
            });
        });
        result = step.run(settings);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), step.rejected);

        // An answer without what the step reads: the client's decoding text, no prefix.
        step.server->on(step.method, step.path, Reply{200, R"({"other":1})", "application/json", {}});
        result = step.run(settings);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "Could not decode the answer from " + host_of(*step.server) + ": missing field `" +
                                      step.required_field + "`");

        step.server->on(step.method, step.path, Reply{200, "<html>busy</html>", "text/html", {}});
        result = step.run(settings);
        ASSERT_FALSE(result);
        // Only the start is checked, since the parser's text for HTML is not pinned.
        EXPECT_TRUE(result.error().starts_with("Could not decode the answer from " + host_of(*step.server) + ": "))
            << result.error();
    }
}

// One status-200 XSTS body and what authenticate_with_xsts gives back for it.
struct XstsCase {
    const char* body;
    const char* expected;  // the error text, or "uhs=" and the user hash taken
};

TEST_F(TokenChain, XstsAnswersOfStatus200) {
    // Outcomes starting with this prefix are compared only by the start of the remainder, since
    // the decoder's full text is not pinned.
    const std::string decoding = "Could not decode the answer from " + host_of(services.xsts) + ": ";
    const std::string claims = R"("DisplayClaims":{"xui":[{"uhs":"hash-1"}]})";
    const XstsCase cases[] = {
        // The table's slots, and its neighbours outside it.
        {R"({"Token":"t","XErr":2148916233})",
         "XSTS error 2148916233: No Xbox Live account found. Create one on the Xbox website."},
        {R"({"Token":"t","XErr":2148916234})", "XSTS error 2148916234: Unknown XSTS error"},
        {R"({"Token":"t","XErr":2148916235})", "XSTS error 2148916235: Xbox Live is not available in your region."},
        {R"({"Token":"t","XErr":2148916236})", "XSTS error 2148916236: Unknown XSTS error"},
        {R"({"Token":"t","XErr":2148916237})", "XSTS error 2148916237: Unknown XSTS error"},
        {R"({"Token":"t","XErr":2148916238})",
         "XSTS error 2148916238: This account is a child account. Add it to a family group first."},
        {R"({"Token":"t","XErr":2148916239})", "XSTS error 2148916239: Unknown XSTS error"},
        {R"({"Token":"t","XErr":2148916232})", "XSTS error 2148916232: Unknown XSTS error"},
        {R"({"Token":"t","XErr":2148916227})", "XSTS error 2148916227: Unknown XSTS error"},
        // Small and negative numbers wrap around far beyond the table.
        {R"({"Token":"t","XErr":5})", "XSTS error 5: Unknown XSTS error"},
        {R"({"Token":"t","XErr":-1})", "XSTS error -1: Unknown XSTS error"},
        {R"({"Token":"t","XErr":-9223372036854775808})", "XSTS error -9223372036854775808: Unknown XSTS error"},
        // The XErr speaks first, whatever else the answer holds.
        {R"({"Token":"t",)" "\"DisplayClaims\":{\"xui\":[{\"uhs\":\"hash-1\"}]}" R"(,"XErr":2148916238})",
         "XSTS error 2148916238: This account is a child account. Add it to a family group first."},
        // Without Token the answer does not read, and the table is not asked.
        {R"({"XErr":2148916238})", "missing field `Token`"},
        {R"({"Token":"t","XErr":"2148916238"})", "invalid type"},
        {R"({"Token":"t","XErr":18446744073709551615})", "invalid value"},
        {R"({"Token":"t","XErr":null,"DisplayClaims":{"xui":[{"uhs":"hash-1"}]}})", "uhs=hash-1"},
        {R"({"Token":"t","DisplayClaims":{"xui":[{"uhs":"first"},{"uhs":"second"}]}})", "uhs=first"},
        {R"({"Token":"t"})", "No user hash in XSTS response"},
        {R"({"Token":"t","DisplayClaims":null})", "No user hash in XSTS response"},
        {R"({"Token":"t","DisplayClaims":{"xui":[]}})", "No user hash in XSTS response"},
        {R"({"Token":"t","DisplayClaims":{}})", "missing field `xui`"},
        {R"({"Token":"t","DisplayClaims":{"xui":[{}]}})", "missing field `uhs`"},
    };
    for (const auto& c : cases) {
        // Each case replaces the route's reply, so every call sees only its own body.
        services.xsts.on("POST", "/xsts/authorize", Reply{200, c.body, "application/json", {}});
        auto identity = run(authenticate_with_xsts(*client, settings, "xbl-token"));
        // A success becomes "uhs=" plus the hash, so success and failure compare against one
        // expected string.
        std::string outcome = identity ? "uhs=" + identity->user_hash : identity.error();
        if (outcome.starts_with(decoding)) {
            EXPECT_TRUE(outcome.substr(decoding.size()).starts_with(c.expected)) << c.body << "\n" << outcome;
        } else {
            EXPECT_EQ(outcome, c.expected) << c.body;
        }
        // On success the token is taken unchanged from the body's "t".
        if (identity) {
            EXPECT_EQ(identity->token, "t");
        }
    }
}

TEST_F(TokenChain, AnXstsRejectionIsNotLookedUpInTheTable) {
    // The recorded 401 answer, served with that status, so the step treats it as a rejection.
    Reply rejection = fixture_reply("msauth-06-xsts-authorize-error-401.json", 401);
    services.xsts.on("POST", "/xsts/authorize", rejection);
    auto identity = run(authenticate_with_xsts(*client, settings, "xbl-token"));
    ASSERT_FALSE(identity);
    // The error is the rejection prefix plus the body as received, with no XErr lookup.
    EXPECT_EQ(identity.error(), "XSTS rejected auth: " + rejection.body);
}

}  // namespace
