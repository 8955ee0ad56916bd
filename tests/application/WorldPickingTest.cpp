#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "application/World.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "scene/Shape3D.h"
#include "tests/support/CoutCapture.h"

namespace {

using korvum::IObject3D;
using korvum::Shape3D;
using korvum::Triangle;
using korvum::World;

constexpr int viewWidth = 800;
constexpr int viewHeight = 600;

void expectVectorNear(const Vector4D& actual, const Vector4D& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// A unit cube whose corner (0, 0, 0) is placed at `corner`. Its face z = 1 faces the camera
// at the origin looking along -z.
Shape3D* makeCube(const Vector4D& corner) {
    auto* cube = new Shape3D(korvum::Shape::generateCube().release());
    Matrix4D* placement = new Matrix4D(Matrix4D::getI4());
    placement->setPosition(corner.x, corner.y, corner.z);
    cube->setMatriceObjectOwned(placement);
    return cube;
}

class WorldPicking : public ::testing::Test {
protected:
    WorldPicking() { world.setProjection(0.7853982f, viewWidth, viewHeight, 0.5f, 300.0f); }

    // The centre ray passes through the cube's face at local (0.3, 0.6), away from the
    // diagonal that splits the face into two triangles.
    Shape3D* addCubeOnAxis(const std::string& name, float frontZ) {
        Shape3D* cube = makeCube(Vector4D(-0.3f, -0.6f, frontZ - 1.0f, 1.0f));
        world.addElement(name, cube);
        return cube;
    }

    World world;
};

TEST_F(WorldPicking, TheCentrePixelLooksAlongTheViewingDirection) {
    world.rotY(0.3f);
    world.rotX(-0.2f);
    world.moveIn(2.0f);
    Vector4D origin, direction, up;
    ASSERT_TRUE(world.computePick(viewWidth / 2, viewHeight / 2, origin, direction, up));
    Vector4D expected = world.cameraDirection;
    expected.normalize3D();
    expectVectorNear(direction, expected);
    expectVectorNear(origin, world.camera);
}

TEST_F(WorldPicking, TheTopLeftPixelIsTheCornerOfTheView) {
    Vector4D origin, direction, up;
    ASSERT_TRUE(world.computePick(0, 0, origin, direction, up));
    // nx = -1, ny = 1, divided by the projection's scales 1 and 4/3.
    Vector4D expected(-1.0f, 0.75f, -1.0f, 0.0f);
    expected.normalize3D();
    expectVectorNear(direction, expected);
    expectVectorNear(origin, Vector4D(0, 0, 0, 1));
    expectVectorNear(up, Vector4D(0, 1, 0, 0));
}

TEST_F(WorldPicking, AVerboseWorldPrintsTheRay) {
    world.verbose = true;
    Vector4D origin, direction, up;
    CoutCapture capture;
    ASSERT_TRUE(world.computePick(viewWidth / 2, viewHeight / 2, origin, direction, up));
    std::ostringstream expected;
    expected << "Origin: " << Vector4D(0, 0, 0, 1) << " / Direction: " << Vector4D(0, 0, -1, 0) << "\n";
    EXPECT_EQ(capture.text(), expected.str());
}

TEST_F(WorldPicking, ANonInvertibleViewFindsNothing) {
    addCubeOnAxis("cube", -5.0f);
    world.setView(Matrix4D());
    Vector4D origin, direction, up;
    Triangle hit;
    CoutCapture capture;
    EXPECT_FALSE(world.computePick(400, 300, origin, direction, up));
    EXPECT_EQ(world.pickObject(400, 300, hit), nullptr);
    EXPECT_EQ(world.pickObject(400, 300), nullptr);
    const std::string error = "[Error] ComputePick in World view not invertible\n";
    EXPECT_EQ(capture.text(), error + error + error);
}

TEST_F(WorldPicking, TheNearestHitTriangleWinsWhateverTheNameOrder) {
    addCubeOnAxis("a far", -10.0f);
    Shape3D* nearCube = addCubeOnAxis("b near", -5.0f);
    Triangle hit;
    EXPECT_EQ(world.pickObject(viewWidth / 2, viewHeight / 2, hit), nearCube);
    EXPECT_NEAR(hit.getIsoBaryCenter().z, -5.0f, 1e-4f);
}

TEST_F(WorldPicking, OnEqualDistanceTheFirstInNameOrderWins) {
    Shape3D* second = addCubeOnAxis("second", -5.0f);
    Shape3D* first = addCubeOnAxis("first", -5.0f);
    Triangle hit;
    EXPECT_EQ(world.pickObject(viewWidth / 2, viewHeight / 2, hit), first);
    EXPECT_NE(first, second);
}

TEST_F(WorldPicking, AnObjectFailingTheBoundingTestIsNeverReturned) {
    Shape3D* hidden = addCubeOnAxis("a hidden", -5.0f);
    // Its triangles still lie on the ray, but its bounding box is moved away.
    hidden->limitMin = Vector4D(10, 10, 10, 1);
    hidden->limitMax = Vector4D(11, 11, 11, 1);
    hidden->changeMatrixObject();
    Triangle hit;
    EXPECT_EQ(world.pickObject(viewWidth / 2, viewHeight / 2, hit), nullptr);

    Shape3D* visible = addCubeOnAxis("b visible", -20.0f);
    EXPECT_EQ(world.pickObject(viewWidth / 2, viewHeight / 2, hit), visible);
}

TEST_F(WorldPicking, AMissLeavesTheHitTriangleUntouched) {
    addCubeOnAxis("cube", -5.0f);
    Triangle hit(Vector4D(7, 7, 7, 1), Vector4D(8, 7, 7, 1), Vector4D(7, 8, 7, 1));
    EXPECT_EQ(world.pickObject(0, 0, hit), nullptr);
    expectVectorNear(hit.getIsoBaryCenter(), Vector4D(22.0f / 3, 22.0f / 3, 7, 1));
}

TEST_F(WorldPicking, PickingByPixelSelectsAndCopiesTheTriangle) {
    Shape3D* cube = addCubeOnAxis("cube", -5.0f);
    EXPECT_EQ(world.pickObject(viewWidth / 2, viewHeight / 2), cube);
    EXPECT_EQ(world.selectedObject, cube);
    expectVectorNear(world.selectedTriangle->getIsoBaryCenter(), world.markerTriangle->getIsoBaryCenter());
    EXPECT_NEAR(world.markerTriangle->getIsoBaryCenter().z, -5.0f, 1e-4f);
    // Decorations are hidden until a "Laser" program exists.
    EXPECT_FALSE(world.selectionVisible);

    EXPECT_EQ(world.pickObject(0, 0), nullptr);
    EXPECT_EQ(world.selectedObject, nullptr);
}

TEST_F(WorldPicking, PickingAfterReleasingTheSelectionDoesNotTouchIt) {
    addCubeOnAxis("cube", -5.0f);
    world.releaseSelection();
    EXPECT_EQ(world.selectedTriangle, nullptr);
    EXPECT_NE(world.pickObject(viewWidth / 2, viewHeight / 2), nullptr);
    EXPECT_EQ(world.selectedTriangle, nullptr);
}

TEST_F(WorldPicking, TheBeamFollowsTheRayUnderTheCursor) {
    world.moveSelectionBeam(viewWidth / 2, viewHeight / 2);
    EXPECT_TRUE(world.beamVisible);
    ASSERT_NE(world.beam.getShape(), nullptr);
    // A closed cylinder of 5 divisions: two caps of 5 triangles and 10 side triangles.
    EXPECT_EQ(world.beam.getShape()->getTriangleCount(), 20u);
    // It starts 0.3 beyond the near plane, lowered by 0.4, and reaches the far distance.
    EXPECT_NEAR(world.beam.limitMax.z, -0.8f + 0.05f, 0.06f);
    EXPECT_NEAR(world.beam.limitMin.z, -300.0f, 0.06f);
    EXPECT_NEAR(world.beam.limitMin.y, -0.4f - 0.05f, 0.06f);
}

TEST_F(WorldPicking, WithoutAProjectionThereIsNoRay) {
    World bare;
    Vector4D origin, direction, up;
    EXPECT_FALSE(bare.computePick(0, 0, origin, direction, up));
    bare.moveSelectionBeam(0, 0);
    EXPECT_FALSE(bare.beamVisible);
}

} // namespace
