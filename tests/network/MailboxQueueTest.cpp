#include "network/Buffer.h"
#include "network/BufferFreshSafe.h"
#include "network/QueueSafe.h"
#include "tests/network/Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using korvum::Buffer;
using korvum::BufferFreshSafe;
using korvum::QueueSafe;

namespace {

TEST(BufferFreshSafe, KeepsOnlyNewerNumbers) {
    BufferFreshSafe box(16);
    EXPECT_TRUE(box.push(messageHolding(50), 5));
    EXPECT_FALSE(box.push(messageHolding(30), 3)); // stale
    EXPECT_FALSE(box.push(messageHolding(51), 5)); // duplicate
    EXPECT_TRUE(box.push(messageHolding(60), 6));

    Buffer out(16);
    unsigned long long number = 0;
    ASSERT_TRUE(box.pop(out, number));
    EXPECT_EQ(number, 6u);
    EXPECT_EQ(valueOf(out), 60);
    EXPECT_FALSE(box.pop(out, number));
    EXPECT_FALSE(box.pop(out));
    // Consumed, but the number still guards against older messages.
    EXPECT_FALSE(box.push(messageHolding(55), 5));
    EXPECT_FALSE(box.pop(out));
}

TEST(BufferFreshSafe, NeverAcceptsNumberZero) {
    BufferFreshSafe box(16);
    EXPECT_FALSE(box.push(messageHolding(1), 0));
    Buffer out(16);
    EXPECT_FALSE(box.pop(out));
    EXPECT_TRUE(box.push(messageHolding(2), 1));
    ASSERT_TRUE(box.pop(out));
    EXPECT_EQ(valueOf(out), 2);
}

// A mailbox that takes a stream up again after 500 ms of refusals, fed at given times (ms).
struct TimedPush {
    int atMs;
    unsigned long long number;
    bool taken;
};

struct RestartCase {
    const char* name;
    std::vector<TimedPush> pushes;
};

class BufferFreshSafeRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(BufferFreshSafeRestart, TakesAStreamUpAgainOnlyAfterRefusingItLongEnough) {
    BufferFreshSafe box(16);
    box.setRestartAfter(std::chrono::milliseconds(500));
    const BufferFreshSafe::Clock::time_point start = BufferFreshSafe::Clock::now();
    Buffer out(16);
    for (const TimedPush& push : GetParam().pushes) {
        const auto at = start + std::chrono::milliseconds(push.atMs);
        EXPECT_EQ(box.push(messageHolding(static_cast<int>(push.number % 1000)), push.number, at), push.taken)
            << "number " << push.number << " at " << push.atMs << " ms";
        unsigned long long number = 0;
        EXPECT_EQ(box.pop(out, number), push.taken);
        if (push.taken) {
            EXPECT_EQ(number, push.number);
        }
    }
}

constexpr unsigned long long forged = std::numeric_limits<unsigned long long>::max();

INSTANTIATE_TEST_SUITE_P(
    Streams, BufferFreshSafeRestart,
    ::testing::Values(
        // A server restarted numbering from 0: refused for 500 ms, then followed.
        RestartCase{"Restart",
                    {{0, 900, true},
                     {20, 901, true},
                     {40, 0, false},
                     {60, 1, false},
                     {539, 25, false},
                     {540, 26, true},
                     {560, 27, true},
                     {580, 27, false}}},
        // One forged huge number: the real stream is refused for 500 ms at most.
        RestartCase{"Forgery",
                    {{0, 10, true},
                     {10, forged, true},
                     {20, 11, false},
                     {300, 25, false},
                     {520, 36, true},
                     {540, 37, true}}},
        // Late or repeated datagrams between newer ones never start a restart.
        RestartCase{"Reordering",
                    {{0, 10, true},
                     {100, 9, false},
                     {200, 11, true},
                     {400, 10, false},
                     {800, 12, true},
                     {1000, 11, false},
                     {1400, 9, false},
                     {1600, 13, true}}},
        // A newer number wins at once, even while older ones are being refused.
        RestartCase{"NewerWinsAtOnce", {{0, 10, true}, {10, 3, false}, {400, 4, false}, {410, 11, true}}}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST(BufferFreshSafe, WithoutARestartTimeAnOldStreamIsRefusedForEver) {
    BufferFreshSafe box(16);
    const BufferFreshSafe::Clock::time_point start = BufferFreshSafe::Clock::now();
    EXPECT_TRUE(box.push(messageHolding(1), forged, start));
    for (int second = 0; second < 100; ++second) {
        EXPECT_FALSE(box.push(messageHolding(2), 5 + static_cast<unsigned long long>(second),
                              start + std::chrono::seconds(second)));
    }
}

TEST(BufferFreshSafe, LargerMessagesGrowTheSlotAndTheReader) {
    BufferFreshSafe box(4);
    Buffer big(64);
    big.add(1.0);
    big.add(2.0);
    ASSERT_TRUE(box.push(big, 1));
    Buffer out(8);
    ASSERT_TRUE(box.pop(out));
    EXPECT_EQ(out.getSize(), 64u);
    EXPECT_EQ(out.getLength(), 16u);
}

TEST(BufferFreshSafe, ReaderSeesOnlyIncreasingNumbersWhileAWriterPushes) {
    BufferFreshSafe box(16);
    constexpr int last = 2000;
    std::thread writer([&box] {
        for (int n = 1; n <= last; ++n) {
            box.push(messageHolding(n), static_cast<unsigned long long>(n));
        }
    });
    unsigned long long previous = 0;
    Buffer out(16);
    for (int attempt = 0; attempt < 1000000 && previous < last; ++attempt) {
        unsigned long long number = 0;
        if (box.pop(out, number)) {
            EXPECT_GT(number, previous);
            EXPECT_EQ(valueOf(out), static_cast<int>(number)); // message and number belong together
            previous = number;
        }
    }
    writer.join();
    unsigned long long number = previous;
    if (box.pop(out, number)) {
        previous = number;
    }
    EXPECT_EQ(previous, static_cast<unsigned long long>(last));
}

TEST(QueueSafe, ReturnsPointersInOrderThenNull) {
    QueueSafe<Buffer*> queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), nullptr);
    std::vector<std::unique_ptr<Buffer>> owned;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<Buffer>(messageHolding(i)));
        queue.push(owned.back().get());
    }
    EXPECT_FALSE(queue.isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(queue.pop(), owned[i].get());
    }
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(QueueSafe, OwningElementsAreFreedWithTheQueue) {
    const std::size_t before = Object::countInstances();
    {
        QueueSafe<std::unique_ptr<Buffer>> queue;
        queue.push(std::make_unique<Buffer>(8));
        queue.push(std::make_unique<Buffer>(8));
        EXPECT_NE(queue.pop(), nullptr);
    }
    EXPECT_EQ(Object::countInstances(), before);
}

TEST(QueueSafe, KeepsTheOrderOfAWriterOnAnotherThread) {
    QueueSafe<std::unique_ptr<Buffer>> queue;
    constexpr int count = 500;
    std::thread writer([&queue] {
        for (int i = 0; i < count; ++i) {
            queue.push(std::make_unique<Buffer>(messageHolding(i)));
        }
    });
    int expected = 0;
    for (int attempt = 0; attempt < 10000000 && expected < count; ++attempt) {
        if (queue.isEmpty()) {
            continue;
        }
        std::unique_ptr<Buffer> b = queue.pop();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(valueOf(*b), expected);
        ++expected;
    }
    writer.join();
    EXPECT_EQ(expected, count);
}

} // namespace
