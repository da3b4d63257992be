/*
 * Drives the real router synchronously for tests. invoke dispatches an Invocation whose Responder
 * fulfils a promise, blocks on the matching future, then parses the answer's JSON text into an
 * Outcome.
 */
#include "support/invoke.hpp"

#include <future>

#include "core/router.hpp"

namespace kestrovane::testing {

// services is built from runtime, which works because runtime is declared first and members start
// in declaration order.
TestServices::TestServices(std::shared_ptr<http::Client> http)
    : runtime(2, 2), services{runtime, std::move(http), AppHandle{}, compiled_settings()} {}

Outcome invoke(Services& services, const std::string& command, json::Value args, bool bytes_payload) {
    std::promise<Answer> answered;
    auto future = answered.get_future();
    dispatch(Invocation{command, std::move(args), bytes_payload,
                        Responder([&answered](Answer a) { answered.set_value(std::move(a)); })},
             services);
    // Blocks until the responder is called.
    Answer answer = future.get();
    return Outcome{answer.ok, json::parse(answer.json).value()};
}

// Builds fresh services, without an HTTP client, for each call.
Outcome invoke(const std::string& command, json::Value args) {
    TestServices test;
    return invoke(test.services, command, std::move(args));
}

}  // namespace kestrovane::testing
