// The client's status line: which text when, as the states of its server come and go.
#include <gtest/gtest.h>

#include "game/ConnectionStatus.h"

namespace korvum {
namespace {

using Clock = ConnectionStatus::Clock;
using std::chrono::milliseconds;

TEST(ConnectionStatus, WaitingUntilTheFirstStateThenNothingUntilTwoSecondsWithoutOne) {
    const Clock::time_point start = Clock::now();
    ConnectionStatus status("gameserver.example", 4100);
    EXPECT_EQ(status.line(start), "Waiting for server gameserver.example:4100");
    EXPECT_EQ(status.line(start + milliseconds(60000)), "Waiting for server gameserver.example:4100");

    status.stateShown(start + milliseconds(100));
    struct Case {
        milliseconds sinceState;
        const char* line;
    };
    for (const Case& c :
         {Case{milliseconds(0), ""}, Case{milliseconds(1000), ""}, Case{milliseconds(2000), ""},
          Case{milliseconds(2001), "Server lost"}, Case{milliseconds(3600000), "Server lost"}}) {
        EXPECT_EQ(status.line(start + milliseconds(100) + c.sinceState), c.line)
            << c.sinceState.count() << " ms";
    }
    // A state again: the line goes at once.
    status.stateShown(start + milliseconds(5000));
    EXPECT_EQ(status.line(start + milliseconds(5000)), "");
}

} // namespace
} // namespace korvum
