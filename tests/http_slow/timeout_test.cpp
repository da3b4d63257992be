// The whole-request time-out, against servers that stop answering. Slow by
// nature (labelled "slow" in CTest).
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "http/client.hpp"
#include "support/generous_wait.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;

TEST(Timeout, AServerThatNeverAnswersFailsWithTheTimeOutText) {
    kestrovane::testing::SilentServer silent;
    kestrovane::testing::TestServices test{http::make_client().value()};
    test.services.settings.modrinth_api_base = silent.base() + "/v2";
    auto outcome = kestrovane::testing::invoke(test.services, "search_modrinth", json::parse(R"({"query":"x"})").value());
    EXPECT_FALSE(outcome.ok);
    std::string host = silent.base().substr(std::string("http://").size());
    EXPECT_EQ(outcome.text(), "The request to " + host + " timed out after 10 s");
}

TEST(Timeout, AConnectionNeverCompletedFailsWithTheConnectTimeOutText) {
    kestrovane::testing::FullBacklogServer full;
    kestrovane::testing::TestServices test{http::make_client().value()};
    test.services.settings.modrinth_api_base = full.base() + "/v2";
    auto outcome = kestrovane::testing::invoke(test.services, "search_modrinth", json::parse(R"({"query":"x"})").value());
    EXPECT_FALSE(outcome.ok);
    std::string host = full.base().substr(std::string("http://").size());
    EXPECT_EQ(outcome.text(), "Connecting to " + host + " timed out after 5 s");
}

// A kept-alive connection has no connect time of its own; the stall is still
// the request's, not the connection's.
TEST(Timeout, AStallOnAKeptAliveConnectionIsARequestTimeOut) {
    kestrovane::testing::RecordingServer server;
    std::mutex mutex;
    std::condition_variable released_signal;
    bool released = false;
    int answered = 0;
    server.on_raw("GET", "/x", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        if (answered++ > 0) released_signal.wait_for(lock, kestrovane::testing::generous_wait, [&] { return released; });
        response.set_content("ok", "text/plain");
    });
    Runtime runtime{2, 2};
    auto client = http::make_client().value();
    http::Request first{http::Method::get, server.base() + "/x", {}, {}};
    ASSERT_TRUE(kestrovane::testing::wait_for(runtime, client->send(std::move(first))));
    http::Request second{http::Method::get, server.base() + "/x", {}, {}};
    auto stalled = kestrovane::testing::wait_for(runtime, client->send(std::move(second)));
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    released_signal.notify_all();
    ASSERT_FALSE(stalled);
    EXPECT_EQ(stalled.error(), "The request to 127.0.0.1:" + std::to_string(server.port()) + " timed out after 10 s");
    EXPECT_EQ(server.connections(), 1u);
    client.reset();
}

}  // namespace
