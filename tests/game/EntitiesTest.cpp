#include "game/Bullet.h"
#include "game/Enemy.h"
#include "game/Explosion.h"
#include "game/Fusion.h"

#include "foundation/Random.h"

#include <gtest/gtest.h>

namespace korvum {
namespace {

template <typename T> struct Live {
    Live() {
        entity.setIncarnation(&shown);
        entity.getMatrixObjectChange()->setI4();
    }
    IObject3D shown;
    T entity;
};

TEST(Enemy, ItsFirstSpinIsThreeDrawsInReverseOrder) {
    Random::restart();
    const float first = Random::aleaFloatMinusOneOne();
    const float second = Random::aleaFloatMinusOneOne();
    const float third = Random::aleaFloatMinusOneOne();
    Random::restart();
    const Enemy asteroid;
    EXPECT_EQ(asteroid.cineticMoment, Vector4D(third, second, first, 0.0f));
    EXPECT_NE(first, third);
}

TEST(Enemy, AgeIsDamageNotTime) {
    Live<Enemy> asteroid;
    asteroid.entity.alive();
    for (int i = 0; i < 1000; ++i) {
        asteroid.entity.update(0.02f);
    }
    EXPECT_TRUE(asteroid.entity.isAlive);
    EXPECT_FLOAT_EQ(asteroid.entity.age, 0.0f);
}

TEST(Enemy, FourBlowsKillAnAsteroidOfMaxAgeOneButThreeDoNot) {
    for (int blows : {3, 4}) {
        Live<Enemy> asteroid;
        asteroid.entity.alive();
        asteroid.entity.maxAge = 1.0f;
        for (int i = 0; i < blows; ++i) {
            asteroid.entity.blow(Vector4D(1, 0, 0, 1), 10.0f);
        }
        asteroid.entity.update(0.02f);
        EXPECT_EQ(asteroid.entity.isAlive, blows == 3) << blows << " blows";
    }
}

TEST(Enemy, BlowAtTheCentrePushesNothingButStillDamages) {
    Live<Enemy> asteroid;
    asteroid.entity.alive();
    asteroid.entity.cineticMoment.setNull();
    asteroid.entity.blow(asteroid.entity.getPosition(), 300.0f);
    EXPECT_NEAR(asteroid.entity.age, 0.3f, 1e-6f);
    asteroid.entity.update(0.02f);
    EXPECT_TRUE(asteroid.entity.speed.isNull());
}

TEST(Enemy, OwnBlowLeavesItsSlotInTheUpdateItsAgePassesATenth) {
    Live<Enemy> asteroid;
    asteroid.entity.alive();
    asteroid.entity.maxAge = 10.0f;
    asteroid.entity.blow(Vector4D(-1, 0, 0, 1), 300.0f);
    asteroid.entity.update(0.06f);
    EXPECT_GT(asteroid.entity.speed.x, 0.0f) << "pushed away from the point";
    EXPECT_EQ(asteroid.entity.forces[0], &asteroid.entity.blowForce);
    asteroid.entity.update(0.06f);
    EXPECT_FALSE(asteroid.entity.blowForce.isAlive);
    EXPECT_EQ(asteroid.entity.forces[0], nullptr);
}

TEST(Bullet, FireOrientsTheLaserAlongTheFlight) {
    Live<Bullet> bullet;
    bullet.entity.fire(Vector4D(1, 2, 3, 1), Vector4D(0, 0, 200, 0), Vector4D(0, 1, 0, 0));
    Matrix4D& m = *bullet.entity.getMatrixObjectChange();
    Vector4D column0 = m.getColumn(0);
    Vector4D column1 = m.getColumn(1);
    EXPECT_NEAR(column0.x, 1.0f, 1e-6f);
    EXPECT_NEAR(column0.y, 0.0f, 1e-6f);
    EXPECT_NEAR(column0.z, 0.0f, 1e-6f);
    EXPECT_NEAR(column1.z, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bullet.entity.speed.z, 200.0f);
    EXPECT_FLOAT_EQ(m.getPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(m.getPosition().z, 3.0f);
    EXPECT_TRUE(bullet.entity.isAlive);
    EXPECT_TRUE(bullet.shown.visible);
}

TEST(Explosion, StartsAtScaleOneThenVanishesAndSwellsFromItsSecondUpdate) {
    Live<Explosion> explosion;
    explosion.entity.getMatrixObjectChange()->enlarge(7.0f);
    explosion.entity.setPosition(Vector4D(5, 6, 7, 1));
    explosion.entity.maxAge = 2.0f;
    explosion.entity.alive();
    EXPECT_FLOAT_EQ(explosion.entity.getMatrixObjectChange()->m[0], 1.0f);
    EXPECT_FLOAT_EQ(explosion.entity.getPosition().x, 5.0f);

    explosion.entity.update(0.1f);
    EXPECT_FLOAT_EQ(explosion.entity.getMatrixObjectChange()->m[0], 0.0f);
    explosion.entity.update(0.1f);
    EXPECT_NEAR(explosion.entity.getMatrixObjectChange()->m[0], 375.0f, 1e-2f);
    EXPECT_FLOAT_EQ(explosion.entity.getPosition().z, 7.0f);
    EXPECT_FLOAT_EQ(explosion.entity.radius, 0.1f);
}

TEST(Fusion, NeverDiesOfAge) {
    Live<Fusion> fusion;
    fusion.entity.alive();
    fusion.entity.update(1.0e6f);
    EXPECT_TRUE(fusion.entity.isAlive);
}

} // namespace
} // namespace korvum
