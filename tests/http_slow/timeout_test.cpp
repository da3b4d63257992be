// The whole-request time-out, against a server that accepts and never answers.
// Slow by nature (labelled "slow" in CTest).
#include <gtest/gtest.h>

#include "http/client.hpp"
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

}  // namespace
