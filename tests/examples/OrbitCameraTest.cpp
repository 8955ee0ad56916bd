#include <gtest/gtest.h>

#include <cmath>

#include "examples/viewer/OrbitCamera.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"

using viewer::OrbitCamera;

namespace {

constexpr float tolerance = 1.0e-4f;
const Vector4D centre(2.0f, -1.0f, 5.0f, 1.0f);
constexpr float radius = 3.0f;
constexpr float halfAngle = 0.5f;

void expectNear(const Vector4D& actual, const Vector4D& expected, float within) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
    EXPECT_NEAR(actual.w, expected.w, within);
}

float distanceBetween(const Vector4D& a, const Vector4D& b) {
    return (a - b).norm3D();
}

OrbitCamera framed() {
    OrbitCamera camera;
    camera.frame(centre, radius, halfAngle);
    return camera;
}

struct Turn {
    float yaw;
    float pitch;
};

class OrbitCameraTurns : public ::testing::TestWithParam<Turn> {};

// Wherever the camera has orbited to, its view puts the eye at the origin and the centre
// straight ahead on -z, keeps the world's up on the screen's upper side, and keeps lengths.
TEST_P(OrbitCameraTurns, LooksAtTheCentreFromItsDistance) {
    OrbitCamera camera = framed();
    camera.orbit(GetParam().yaw, GetParam().pitch);
    const Matrix4D view = camera.view();
    const float distance = camera.getDistance();

    EXPECT_NEAR(distanceBetween(camera.eye(), centre), distance, tolerance * distance);
    expectNear(view * camera.eye(), Vector4D(0.0f, 0.0f, 0.0f, 1.0f), tolerance * distance);
    expectNear(view * centre, Vector4D(0.0f, 0.0f, -distance, 1.0f), tolerance * distance);
    EXPECT_GT((view * Vector4D(0.0f, 1.0f, 0.0f, 0.0f)).y, 0.0f);
    EXPECT_NEAR((view * Vector4D(0.6f, 0.0f, 0.8f, 0.0f)).norm3D(), 1.0f, tolerance);

    // The camera's own forward, taken back to the world, points from the eye to the centre.
    Vector4D towardsCentre = centre - camera.eye();
    towardsCentre.normalize3D();
    expectNear(camera.toWorld(Vector4D(0.0f, 0.0f, -1.0f, 0.0f)), towardsCentre, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Turns, OrbitCameraTurns,
                         ::testing::Values(Turn{0.0f, 0.0f}, Turn{1.0f, 0.0f}, Turn{-2.5f, 0.4f},
                                           Turn{3.0f, -1.2f}, Turn{0.3f, 1.1f}));

TEST(OrbitCamera, FramingFitsTheSphereInTheView) {
    const OrbitCamera camera = framed();
    // The sphere seen from the framed distance stays within the half-angle.
    EXPECT_GE(camera.getDistance() * std::sin(halfAngle), radius);
    EXPECT_LE(camera.getDistance() * std::sin(halfAngle), 1.5f * radius);
    // From the front (+z side of the centre) and somewhat above it.
    EXPECT_GT(camera.eye().z, centre.z);
    EXPECT_GT(camera.eye().y, centre.y);
}

TEST(OrbitCamera, PitchStopsShortOfTheVertical) {
    OrbitCamera camera = framed();
    camera.orbit(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(camera.getPitch(), OrbitCamera::pitchLimit);
    camera.orbit(0.0f, -20.0f);
    EXPECT_FLOAT_EQ(camera.getPitch(), -OrbitCamera::pitchLimit);
    // The view is still a proper one: the centre straight ahead.
    expectNear(camera.view() * centre, Vector4D(0.0f, 0.0f, -camera.getDistance(), 1.0f),
               tolerance * camera.getDistance());
}

TEST(OrbitCamera, YawWrapsAround) {
    OrbitCamera camera = framed();
    const Vector4D before = camera.eye();
    camera.orbit(2.0f * static_cast<float>(M_PI) * 3.0f + 0.5f, 0.0f);
    EXPECT_NEAR(camera.getYaw(), 0.5f, tolerance);
    camera.orbit(-0.5f, 0.0f);
    expectNear(camera.eye(), before, tolerance * camera.getDistance());
}

TEST(OrbitCamera, ZoomStaysWithinItsRange) {
    OrbitCamera camera = framed();
    const float framedDistance = camera.getDistance();
    camera.zoom(0.5f);
    EXPECT_NEAR(camera.getDistance(), framedDistance * 0.5f, tolerance * framedDistance);
    camera.zoom(0.001f);
    EXPECT_NEAR(camera.getDistance(), framedDistance / 3.0f, tolerance * framedDistance);
    camera.zoom(1.0e6f);
    EXPECT_NEAR(camera.getDistance(), framedDistance * 20.0f, tolerance * framedDistance);
    EXPECT_FLOAT_EQ(camera.getFarthestDistance(), camera.getDistance());
}

} // namespace
