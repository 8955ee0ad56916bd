// The client's own view while it flies over a slow link: every state message carries the
// camera the client sent a round trip ago, which the client must not take back.
#include <cstdio>
#include <iostream>

#include "tests/game/field/FieldGame.h"

namespace field {
namespace {

// The one-way delay of the link is the parameter: 75 ms each way (a round trip of 150 ms) and
// 150 ms each way.
class FieldGameOverSlowLink : public FieldGame, public ::testing::WithParamInterface<int> {
protected:
    FieldGameOverSlowLink() { delay = FieldNetwork::Delay{GetParam(), 5}; }
};

// The z coordinate of the camera printed after each key event that moved it.
std::vector<double> keyPositionsZ(const std::vector<std::string>& lines) {
    std::vector<double> zs;
    for (const std::string& line : lines) {
        double x = 0;
        double y = 0;
        double z = 0;
        if (std::sscanf(line.c_str(), "[information] Position in world: \tv[0]= %lf\tv[1]= %lf\tv[2]= %lf",
                        &x, &y, &z) == 3 &&
            !(x == 0 && y == 0 && z == 0)) {
            zs.push_back(z);
        }
    }
    return zs;
}

TEST_P(FieldGameOverSlowLink, FlyingForwardTheClientsViewNeverJumpsBack) {
    ASSERT_TRUE(waitForStates(25, 30s)) << describeBoth();
    // Taps quicker than a round trip, so states with older cameras arrive between them; then a
    // rest, in which the last states arrive, and one more tap.
    for (int tap = 0; tap < 8; ++tap) {
        ASSERT_TRUE(clientWindow->pressKey("z", 60ms));
        std::this_thread::sleep_for(60ms);
    }
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(clientWindow->pressKey("z", 60ms));
    ASSERT_TRUE(waitUntil([&] { return keyPositionsZ(clientGame.logLines()).size() >= 18; }, 10s))
        << clientGame.describe();

    // Every key event moves forward from where the previous one left the view.
    const std::vector<double> zs = keyPositionsZ(clientGame.logLines());
    std::string all;
    std::size_t behind = 0;
    for (std::size_t i = 0; i < zs.size(); ++i) {
        all += " " + std::to_string(zs[i]);
        behind += i > 0 && zs[i] <= zs[i - 1] ? 1 : 0;
    }
    std::cout << "[ measured ] " << GetParam()
              << " ms each way: key events that started behind the previous one: " << behind << " of "
              << (zs.size() - 1) << std::endl;
    for (std::size_t i = 1; i < zs.size(); ++i) {
        EXPECT_GT(zs[i], zs[i - 1]) << "key event " << i << " started behind the previous one; z:" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, FieldGameOverSlowLink, ::testing::Values(75, 150),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "msEachWay";
                         });

} // namespace
} // namespace field
