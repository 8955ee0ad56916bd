#include "game/ForceBlow.h"
#include "game/ForceField.h"
#include "game/PhysicalObject.h"
#include "game/Pool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvum {
namespace {

// A live body with a plain scene object as its incarnation.
struct Body {
    Body() {
        object.setIncarnation(&shown);
        object.getMatrixObjectChange()->setI4();
        object.alive();
    }
    IObject3D shown;
    PhysicalObject object;
};

void expectNear(const Vector4D& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(PhysicalObject, DiesInTheStepWhereAgePassesMaxAgeAndStopsMoving) {
    Body body;
    body.object.speed = Vector4D(1, 0, 0, 0);
    body.object.update(0.5f);
    body.object.update(0.5f);
    EXPECT_TRUE(body.object.isAlive) << "age 1.0 is not greater than maxAge 1.0";
    EXPECT_TRUE(body.shown.visible);
    body.object.update(0.5f);
    EXPECT_FALSE(body.object.isAlive);
    EXPECT_FALSE(body.shown.visible);
    expectNear(body.object.getPosition(), 1.0f, 0, 0);
}

TEST(PhysicalObject, PositionUsesTheSpeedOfTheStartOfTheStep) {
    Body body;
    body.object.speed = Vector4D(1, 0, 0, 0);
    body.object.update(0.1f);
    expectNear(body.object.getPosition(), 0.1f, 0, 0);
    EXPECT_FLOAT_EQ(body.object.getPosition().w, 1.0f);

    Body pushed;
    pushed.object.mass = 2.0f;
    ForceField field;
    field.setBaseForce(Vector4D(2, 0, 0, 0));
    field.alive();
    ASSERT_TRUE(pushed.object.addForce(&field));
    pushed.object.update(1.0f);
    expectNear(pushed.object.getPosition(), 0.5f, 0, 0);
    expectNear(pushed.object.speed, 1.0f, 0, 0);
}

TEST(PhysicalObject, ForceWithAPointCountsTwiceAndAtTheCentreGivesNoTorque) {
    Body body;
    body.object.mass = 2.0f;
    ForceField field;
    field.setBaseForce(Vector4D(2, 0, 0, 0));
    field.alive();
    ASSERT_TRUE(body.object.addForce(&field, body.object.getPosition()));
    body.object.update(1.0f);
    expectNear(body.object.getPosition(), 1.0f, 0, 0);
    expectNear(body.object.speed, 2.0f, 0, 0);
    EXPECT_TRUE(body.object.cineticMoment.isNull());
}

TEST(PhysicalObject, OffCentreForceSpinsTheBody) {
    Body body;
    ForceField field;
    field.setBaseForce(Vector4D(0, 1, 0, 0));
    field.alive();
    ASSERT_TRUE(body.object.addForce(&field, Vector4D(1, 0, 0, 1)));
    body.object.update(1.0f);
    // r = (1,0,0), F = (0,1,0): torque along +z.
    expectNear(body.object.cineticMoment, 0, 0, 1.0f);
}

// The inertia divides twice: once when a torque becomes spin, once when spin becomes a turn.
TEST(PhysicalObject, InertiaDividesTheTorqueIntoSpinAndTheSpinIntoATurn) {
    Body body;
    body.object.inertia = 2.0f;
    ForceField field;
    field.setBaseForce(Vector4D(0, 1, 0, 0));
    field.alive();
    ASSERT_TRUE(body.object.addForce(&field, Vector4D(1, 0, 0, 1)));
    body.object.update(0.5f);
    // Torque (0, 0, 1) over 0.5 s, divided by 2; the turn of this step used the spin before it.
    expectNear(body.object.cineticMoment, 0, 0, 0.25f);
    expectNear(body.object.getMatrixObject()->getColumn(0), 1, 0, 0);

    ASSERT_TRUE(body.object.removeForce(&field));
    body.object.update(0.5f);
    expectNear(body.object.cineticMoment, 0, 0, 0.25f);
    // A turn of 0.25 x 0.5 / 2 about z.
    const Vector4D x = body.object.getMatrixObject()->getColumn(0);
    EXPECT_NEAR(std::atan2(std::abs(x.y), x.x), 0.0625f, 1e-5f);
    EXPECT_NEAR(x.z, 0.0f, 1e-6f);
}

TEST(ForceBlow, StrengthFallsLinearlyToZeroOverItsLife) {
    ForceBlow blow;
    blow.maxAge = 0.1f;
    blow.setBaseForce(Vector4D(0, 0, 5, 0), 300.0f);
    struct Case {
        float age;
        float expected;
    };
    for (Case c : {Case{0.0f, 300.0f}, Case{0.05f, 150.0f}, Case{0.1f, 0.0f}}) {
        blow.setAge(c.age);
        Vector4D out;
        ASSERT_TRUE(blow.getForce(out, Vector4D(), Vector4D()));
        EXPECT_NEAR(out.z, c.expected, 1e-3f) << "age " << c.age;
        EXPECT_FLOAT_EQ(out.x, 0.0f);
    }
    blow.maxAge = 0.0f;
    Vector4D untouched(7, 7, 7, 7);
    EXPECT_FALSE(blow.getForce(untouched, Vector4D(), Vector4D()));
    EXPECT_FLOAT_EQ(untouched.x, 7.0f);
}

TEST(PhysicalObject, SixthForceIsRefusedUntilOneDiesAndTheDeadOneGoesBackToItsPool) {
    Body body;
    Pool<ForceBlow, 6> pool;
    ForceBlow* held[5];
    for (ForceBlow*& blow : held) {
        blow = pool.acquire();
        ASSERT_NE(blow, nullptr);
        blow->alive();
        ASSERT_TRUE(body.object.addForce(blow));
    }
    ForceBlow* sixth = pool.acquire();
    ASSERT_NE(sixth, nullptr);
    sixth->alive();
    EXPECT_FALSE(body.object.addForce(sixth));
    EXPECT_EQ(pool.acquire(), nullptr) << "every element is handed out";

    held[2]->die();
    EXPECT_TRUE(body.object.addForce(sixth));
    EXPECT_EQ(body.object.forces[2], sixth);
    EXPECT_TRUE(held[2]->available);
    EXPECT_EQ(pool.acquire(), held[2]);
}

TEST(PhysicalObject, StepDropsDeadForcesIntoTheirPool) {
    Body body;
    Pool<ForceBlow, 1> pool;
    ForceBlow* blow = pool.acquire();
    blow->maxAge = 0.1f;
    blow->alive();
    body.object.addForce(blow);
    blow->update(0.2f);
    EXPECT_FALSE(blow->isAlive);
    body.object.die();
    body.object.update(0.02f); // even a dead body drops dead forces
    EXPECT_EQ(body.object.forces[0], nullptr);
    EXPECT_TRUE(blow->available);
}

TEST(PhysicalObject, RemoveForceOnlyFindsHeldForces) {
    Body body;
    ForceField held;
    ForceField other;
    body.object.addForce(&held);
    EXPECT_FALSE(body.object.removeForce(&other));
    EXPECT_TRUE(body.object.removeForce(&held));
    EXPECT_EQ(body.object.forces[0], nullptr);
}

TEST(PhysicalObject, IncarnationSharesTheBodysMatrix) {
    Body body;
    body.object.setPosition(Vector4D(3, 4, 5, 1));
    EXPECT_EQ(body.shown.getMatrixObjectChange(), body.object.getMatrixObjectChange());
    expectNear(body.shown.getMatrixObjectChange()->getPosition(), 3, 4, 5);
}

} // namespace
} // namespace korvum
