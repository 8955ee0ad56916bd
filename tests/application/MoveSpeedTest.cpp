#include <gtest/gtest.h>

#include "application/Application3D.h"

namespace {

struct MoveSpeedCase {
    int keyEvents;
    float stepSeconds;
    float previousSpeed;
    float expectedSpeed;
};

class MoveSpeedTest : public ::testing::TestWithParam<MoveSpeedCase> {};

TEST_P(MoveSpeedTest, KeyActivityOfAWorldStepSetsTheCameraStep) {
    const MoveSpeedCase& c = GetParam();
    korvum::Application3D application;
    application.moveSpeed = c.previousSpeed;
    application.keyEventCount = c.keyEvents;

    application.adaptMoveSpeed(1.0f / c.stepSeconds);

    EXPECT_FLOAT_EQ(application.moveSpeed, c.expectedSpeed);
    EXPECT_EQ(application.keyEventCount, 0);
}

INSTANTIATE_TEST_SUITE_P(ActivityThresholds, MoveSpeedTest,
                         ::testing::Values(
                             // No key event: back to the slow step.
                             MoveSpeedCase{0, 0.12f, 5.0f, 0.2f},
                             // 2 events in 0.12 s (activity about 16.7).
                             MoveSpeedCase{2, 0.12f, 0.2f, 1.0f},
                             // Exactly 30 is still the middle step.
                             MoveSpeedCase{3, 0.1f, 5.0f, 1.0f},
                             // 8 events in 0.12 s (about 66.7).
                             MoveSpeedCase{8, 0.12f, 0.2f, 5.0f},
                             // Exactly 70 is still the fast step.
                             MoveSpeedCase{7, 0.1f, 0.2f, 5.0f},
                             // 9 events in 0.12 s (75): the speed is kept.
                             MoveSpeedCase{9, 0.12f, 1.0f, 1.0f}, MoveSpeedCase{9, 0.12f, 0.2f, 0.2f}));

TEST(ApplicationDefaults, StartWithTheDocumentedValues) {
    korvum::Application3D application;
    EXPECT_EQ(application.applicationName, "DefaultName");
    EXPECT_EQ(application.width, 1900);
    EXPECT_EQ(application.height, 1080);
    EXPECT_FLOAT_EQ(application.viewStart, 0.5f);
    EXPECT_FLOAT_EQ(application.viewEnd, 300.0f);
    EXPECT_FLOAT_EQ(application.moveSpeed, 0.2f);
    EXPECT_FLOAT_EQ(application.updateFrequency, 10.0f);
    EXPECT_TRUE(application.loadModelList);
    EXPECT_EQ(application.world, nullptr);
    EXPECT_EQ(application.window, nullptr);
}

TEST(ApplicationDefaults, SceneParametersAreStoredForInit) {
    korvum::Application3D application;
    application.setSceneParameters(640, 480, 1.5f, 250.0f);
    EXPECT_EQ(application.width, 640);
    EXPECT_EQ(application.height, 480);
    EXPECT_FLOAT_EQ(application.viewStart, 1.5f);
    EXPECT_FLOAT_EQ(application.viewEnd, 250.0f);
}

} // namespace
