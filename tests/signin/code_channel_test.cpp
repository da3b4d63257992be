// The one-shot channel between the sign-in window and the waiting task.
#include "commands/oauth/code_channel.hpp"

#include <gtest/gtest.h>

#include <future>

#include "support/generous_wait.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::generous_wait;
using kestrovane::testing::wait_for;
using namespace std::chrono_literals;

TEST(CodeChannel, TheFirstMessageWins) {
    Runtime runtime(2, 1);
    {
        // A code sent before the wait begins is kept for it.
        auto [sender, receiver] = make_code_channel(runtime.executor());
        std::move(sender).send("early");
        CodeWait wait = wait_for(runtime, receiver.receive(generous_wait));
        EXPECT_EQ(wait.outcome, CodeWait::Outcome::code);
        EXPECT_EQ(wait.code, "early");
    }
    {
        // Once the wait has run out, a late code changes nothing and is dropped.
        auto [sender, receiver] = make_code_channel(runtime.executor());
        EXPECT_EQ(wait_for(runtime, receiver.receive(10ms)).outcome, CodeWait::Outcome::timed_out);
        std::move(sender).send("late");
    }
    {
        auto [sender, receiver] = make_code_channel(runtime.executor());
        { CodeSender dropped = std::move(sender); }
        EXPECT_EQ(wait_for(runtime, receiver.receive(generous_wait)).outcome, CodeWait::Outcome::closed);
    }
}

TEST(CodeChannel, ASendAfterTheReceiverIsGoneIsIgnored) {
    Runtime runtime(2, 1);
    std::optional<CodeSender> sender;
    {
        auto [s, receiver] = make_code_channel(runtime.executor());
        sender.emplace(std::move(s));
    }
    std::move(*sender).send("nobody listens");
    sender.reset();
}

TEST(CodeChannel, TheWaitHoldsNoThread) {
    // One worker: while the receiver waits, other tasks still run on it.
    Runtime runtime(1, 1);
    auto [sender, receiver] = make_code_channel(runtime.executor());
    std::promise<CodeWait> waited;
    auto outcome = waited.get_future();
    runtime.spawn(kestrovane::testing::deliver_to(receiver.receive(generous_wait), &waited));

    auto other = []() -> Task<int> { co_return 7; };
    std::promise<int> ran;
    auto other_done = ran.get_future();
    runtime.spawn(kestrovane::testing::deliver_to(other(), &ran));
    ASSERT_EQ(other_done.wait_for(generous_wait), std::future_status::ready);
    EXPECT_EQ(other_done.get(), 7);
    EXPECT_EQ(outcome.wait_for(0s), std::future_status::timeout);

    std::thread event_loop([s = std::move(sender)]() mutable { std::move(s).send("from another thread"); });
    event_loop.join();
    EXPECT_EQ(outcome.get().code, "from another thread");
}

}  // namespace
