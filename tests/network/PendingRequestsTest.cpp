#include "network/PendingRequests.h"
#include "network/Buffer.h"
#include "tests/network/Messages.h"

#include <gtest/gtest.h>

#include <chrono>

using korvum::Buffer;
using korvum::PendingRequests;
using namespace std::chrono_literals;

namespace {

using Clock = PendingRequests::Clock;

TEST(PendingRequests, AnUnacknowledgedRequestIsSentAgainAFewTimesThenGivenUp) {
    PendingRequests pending;
    const Clock::time_point start = Clock::now();
    pending.add(7, messageHolding(70), PendingRequests::noTopic, start);
    ASSERT_EQ(pending.timeout(), PendingRequests::firstTimeout);
    EXPECT_TRUE(pending.takeDue(start + PendingRequests::firstTimeout - 1ms).empty());
    Clock::time_point at = start;
    for (int again = 1; again < PendingRequests::maxSendings; ++again) {
        at += PendingRequests::firstTimeout;
        const std::vector<Buffer> due = pending.takeDue(at);
        ASSERT_EQ(due.size(), 1u) << "sending " << again + 1;
        EXPECT_EQ(valueOf(due[0]), 70);
        EXPECT_TRUE(pending.takeDue(at + 1ms).empty()) << "not again before the next timeout";
    }
    EXPECT_TRUE(pending.takeDue(at + PendingRequests::firstTimeout).empty());
    EXPECT_EQ(pending.size(), 0u);
    EXPECT_FALSE(pending.acknowledge(7, at));
}

TEST(PendingRequests, TheTimeoutFollowsTheRoundTripOfRequestsSentOnce) {
    PendingRequests pending;
    Clock::time_point at = Clock::now();
    for (unsigned long long number = 0; number < 20; ++number) {
        pending.add(number, messageHolding(1), PendingRequests::noTopic, at);
        at += 100ms;
        EXPECT_TRUE(pending.acknowledge(number, at));
    }
    // About one round trip and a margin.
    EXPECT_GE(pending.timeout(), 100ms + PendingRequests::margin);
    EXPECT_LE(pending.timeout(), 100ms + 4 * PendingRequests::margin);

    // The acknowledgement of a request sent again says nothing of the round trip.
    pending.add(99, messageHolding(1), PendingRequests::noTopic, at);
    const Clock::duration before = pending.timeout();
    ASSERT_EQ(pending.takeDue(at + before).size(), 1u);
    EXPECT_TRUE(pending.acknowledge(99, at + before + 900ms));
    EXPECT_EQ(pending.timeout(), before);

    // On a fast link the margins remain; a slow one is bounded.
    PendingRequests fast;
    PendingRequests slow;
    for (unsigned long long number = 0; number < 20; ++number) {
        fast.add(number, messageHolding(1), PendingRequests::noTopic, at);
        slow.add(number, messageHolding(1), PendingRequests::noTopic, at);
        EXPECT_TRUE(fast.acknowledge(number, at));
        EXPECT_TRUE(slow.acknowledge(number, at + 5s));
    }
    EXPECT_EQ(fast.timeout(), 2 * PendingRequests::margin);
    EXPECT_EQ(slow.timeout(), PendingRequests::longestTimeout);
}

TEST(PendingRequests, ANewerRequestOfATopicReplacesThePendingOne) {
    PendingRequests pending;
    const Clock::time_point start = Clock::now();
    pending.add(1, messageHolding(10), 1, start);
    pending.add(2, messageHolding(20), PendingRequests::noTopic, start);
    pending.add(3, messageHolding(30), 1, start);
    pending.add(4, messageHolding(40), 2, start);
    EXPECT_EQ(pending.size(), 3u);
    std::vector<Buffer> due = pending.takeDue(start + PendingRequests::firstTimeout);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(valueOf(due[0]), 20);
    EXPECT_EQ(valueOf(due[1]), 30);
    EXPECT_EQ(valueOf(due[2]), 40);
    EXPECT_FALSE(pending.acknowledge(1, start));
    EXPECT_TRUE(pending.acknowledge(3, start));
    EXPECT_FALSE(pending.acknowledge(3, start)) << "acknowledged twice";
}

TEST(PendingRequests, HoldsABoundedNumberOfRequests) {
    PendingRequests pending;
    const Clock::time_point start = Clock::now();
    for (unsigned long long number = 0; number < PendingRequests::capacity + 10; ++number) {
        pending.add(number, messageHolding(static_cast<int>(number)), PendingRequests::noTopic, start);
    }
    EXPECT_EQ(pending.size(), PendingRequests::capacity);
    EXPECT_FALSE(pending.acknowledge(9, start)) << "the oldest went first";
    EXPECT_TRUE(pending.acknowledge(10, start));
}

} // namespace
