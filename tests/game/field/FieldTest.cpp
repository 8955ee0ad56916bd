// The real game between two network namespaces: a partition that heals.
#include "tests/game/field/FieldGame.h"

namespace field {
namespace {

constexpr int clickX = 320;
constexpr int clickY = 60;

// Nothing gets through for five seconds, then everything does again.
TEST_F(FieldGame, AfterAFiveSecondPartitionHealsTheClientShowsStatesAndFiresAgain) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    ASSERT_TRUE(net->partition());
    std::this_thread::sleep_for(5s);
    const std::size_t statesBefore = clientGame.countLogLines(serverMessageId);
    ASSERT_TRUE(net->heal());
    EXPECT_TRUE(waitForStates(statesBefore + 25, 3s)) << describeBoth();
    const std::size_t spawnsBefore = spawnsHandled();
    ASSERT_TRUE(clientWindow->clickAt(clickX, clickY));
    EXPECT_EQ(settledCount([&] { return spawnsHandled(); }, 2s, 10s), spawnsBefore + 1) << describeBoth();
}

} // namespace
} // namespace field
