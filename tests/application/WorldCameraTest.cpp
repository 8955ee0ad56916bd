#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "application/World.h"
#include "tests/support/CoutCapture.h"

namespace {

using korvum::World;

void expectVectorNear(const Vector4D& actual, const Vector4D& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(WorldCamera, MoveInStepsAlongTheViewingDirection) {
    World world;
    world.moveIn(2.0f);
    expectVectorNear(world.camera, Vector4D(0, 0, -2, 1));
    expectVectorNear(world.getPosition(), Vector4D(0, 0, 2, 1));
    EXPECT_TRUE(world.viewChanged);
    expectVectorNear(world.cameraDirection, Vector4D(0, 0, -1, 0));
}

TEST(WorldCamera, PositiveYawTurnsToTheRight) {
    World world;
    world.rotY(static_cast<float>(std::numbers::pi / 2));
    expectVectorNear(world.cameraDirection, Vector4D(1, 0, 0, 0));
    expectVectorNear(world.camera, Vector4D(0, 0, 0, 1));
    EXPECT_TRUE(world.viewChanged);
}

TEST(WorldCamera, PositivePitchTiltsDownwards) {
    World world;
    world.rotX(0.1f);
    expectVectorNear(world.cameraDirection, Vector4D(0, -0.0998f, -0.995f, 0), 5e-4f);
}

TEST(WorldCamera, RollKeepsTheViewingDirection) {
    World world;
    world.rotZ(0.7f);
    expectVectorNear(world.cameraDirection, Vector4D(0, 0, -1, 0));
}

TEST(WorldCamera, MoveToWorldPlacesTheCameraWhateverItsOrientation) {
    World world;
    world.rotY(0.8f);
    world.rotX(-0.3f);
    world.moveIn(4.0f);
    const Vector4D directionBefore = world.cameraDirection;
    world.viewChanged = false;

    world.moveToWorld(1.0f, 2.0f, 3.0f);

    expectVectorNear(world.camera, Vector4D(1, 2, 3, 1));
    Matrix4D inverse;
    ASSERT_TRUE(world.getView().invert(inverse));
    expectVectorNear(inverse * Vector4D(0, 0, 0, 1), Vector4D(1, 2, 3, 1));
    expectVectorNear(world.cameraDirection, directionBefore);
    EXPECT_TRUE(world.viewChanged);
}

TEST(WorldCamera, TheCameraFollowsAViewSetFromOutsideOnlyWhenAsked) {
    World world;
    Matrix4D view = Matrix4D::getI4();
    view.rotY(static_cast<float>(std::numbers::pi / 2));
    view.setPosition(1.0f, 2.0f, 3.0f);
    world.setView(view);
    expectVectorNear(world.camera, Vector4D(0, 0, 0, 1));
    expectVectorNear(world.cameraDirection, Vector4D(0, 0, -1, 0));

    world.updateCameraFromView();
    Matrix4D inverse;
    ASSERT_TRUE(view.invert(inverse));
    expectVectorNear(world.camera, inverse * Vector4D(0, 0, 0, 1));
    expectVectorNear(world.cameraDirection, Vector4D(1, 0, 0, 0));

    // A view that cannot be inverted leaves both.
    world.setView(Matrix4D());
    world.updateCameraFromView();
    expectVectorNear(world.camera, inverse * Vector4D(0, 0, 0, 1));
    expectVectorNear(world.cameraDirection, Vector4D(1, 0, 0, 0));
}

TEST(WorldCamera, AZeroViewReportsAndKeepsTheCamera) {
    World world;
    world.setView(Matrix4D());
    world.viewChanged = false;
    world.camera = Vector4D(4, 5, 6, 1);

    CoutCapture capture;
    world.moveIn(1.0f);
    EXPECT_EQ(capture.text(), "[Error] Move in World view not invertible\n");
    expectVectorNear(world.camera, Vector4D(4, 5, 6, 1));
    EXPECT_FALSE(world.viewChanged);
    // The translation of the step stays.
    EXPECT_FLOAT_EQ(world.getView().m[14], 1.0f);

    capture.clear();
    world.rotY(0.5f);
    EXPECT_EQ(capture.text(), "[Error] Move camera direction in World view not invertible\n");
    expectVectorNear(world.cameraDirection, Vector4D(0, 0, -1, 0));
}

} // namespace
