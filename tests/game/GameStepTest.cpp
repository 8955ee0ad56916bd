// The simulation step of a real game instance (shipped data, shared OpenGL context).
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "foundation/Random.h"
#include "game/ApplicationVortall.h"
#include "scene/Object3D.h"
#include "tests/game/GameInstance.h"
#include "tests/support/LogCapture.h"

namespace korvum {
namespace {

using gametest::distance;
using gametest::stepTime;

class GameStep : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(gametest::startGame(game, ""));
    }

    Vector4D camera() const { return game.world->camera; }

    // Asteroid i, alone in front of the camera: still, unspun, of size 1 (radius 6).
    Enemy& stillAsteroid(int i, const Vector4D& position) {
        Enemy& asteroid = game.enemies[i];
        asteroid.speed.setNull();
        asteroid.cineticMoment.setNull();
        asteroid.radius = 6.0f;
        asteroid.setPosition(position);
        return asteroid;
    }

    int aliveExplosions() const {
        int count = 0;
        for (const Explosion& explosion : game.explosions) {
            count += explosion.isAlive ? 1 : 0;
        }
        return count;
    }

    ApplicationVortall game;
};

TEST_F(GameStep, TheFirstStepBringsAllFiftyAsteroidsToLifeWithinRange) {
    for (const Enemy& asteroid : game.enemies) {
        ASSERT_FALSE(asteroid.isAlive);
    }
    game.updateWorld(stepTime);
    const Vector4D avatar = game.avatar.getPosition();
    for (const Enemy& asteroid : game.enemies) {
        ASSERT_TRUE(asteroid.isAlive);
        const Vector4D p = asteroid.getPosition();
        EXPECT_TRUE(distance(p, camera()) < 250.0f || distance(p, avatar) < 250.0f);
        EXPECT_GE(asteroid.maxAge, 1.0f);
        EXPECT_LE(asteroid.maxAge, 11.0f);
        EXPECT_FLOAT_EQ(asteroid.radius, asteroid.maxAge * 6.0f);
        EXPECT_NEAR(asteroid.speed.norm3D(), 20.0f, 1e-3f);
    }
}

// A bullet at the origin flying along -z at 200 units/s sweeps 4 units in a step of 0.02 s;
// with radii 1 and 6 it reaches an asteroid whose centre lies within 4 + 7 along its path and
// less than 7 across it, ahead or (once it has flown a step) behind.
TEST_F(GameStep, TheSweptSphereRuleDecidesAHit) {
    struct Case {
        Vector4D offset;
        bool hit;
        float along;
    };
    const Case cases[] = {
        {Vector4D(6.9f, 0.0f, -10.0f, 0.0f), true, 10.0f}, {Vector4D(6.9f, 0.0f, -11.5f, 0.0f), false, 0.0f},
        {Vector4D(0.0f, 7.0f, -5.0f, 0.0f), false, 0.0f},  {Vector4D(0.0f, 0.0f, 10.0f, 0.0f), true, -10.0f},
        {Vector4D(0.0f, -6.5f, 0.0f, 0.0f), true, 0.0f},
    };
    const Vector4D origin(0.0f, 0.0f, -30.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        game.spawnBullet(origin, Vector4D(0.0f, 0.0f, -200.0f, 0.0f), Vector4D(0.0f, 1.0f, 0.0f, 0.0f));
        Bullet& bullet = game.bullets[0];
        ASSERT_TRUE(bullet.isAlive);
        bullet.age = stepTime; // it has flown one step
        Enemy& asteroid = stillAsteroid(0, origin + c.offset);
        Vector4D point(9.0f, 9.0f, 9.0f, 1.0f);
        Vector4D direction(9.0f, 9.0f, 9.0f, 0.0f);
        EXPECT_EQ(game.isColliding(&asteroid, point, direction, stepTime), c.hit);
        if (c.hit) {
            EXPECT_FALSE(bullet.isAlive);
            EXPECT_EQ(point, origin);
            EXPECT_NEAR(direction.z, -c.along, 1e-4f);
            EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
        } else {
            EXPECT_TRUE(bullet.isAlive);
            EXPECT_EQ(point, Vector4D(9.0f, 9.0f, 9.0f, 1.0f));
            bullet.die();
        }
    }
}

// Behind its muzzle a bullet sweeps only the path it has flown: on a slow server (long steps)
// a client's shot, fired 10 units in front of the client's ship, must not hit that ship.
TEST_F(GameStep, AFreshBulletDoesNotHitWhatLiesBehindItsMuzzle) {
    const float slowStep = 0.05f; // 10 units of sweep at 200 units/s
    const Vector4D muzzle(0.0f, 0.0f, -30.0f, 1.0f);
    game.avatar.setPosition(muzzle + Vector4D(0.0f, 0.0f, 10.0f, 0.0f));
    Vector4D point;
    Vector4D direction;
    game.spawnBullet(muzzle, Vector4D(0.0f, 0.0f, -200.0f, 0.0f), Vector4D(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(game.isColliding(&game.avatar, point, direction, slowStep));
    EXPECT_TRUE(game.bullets[0].isAlive);

    game.bullets[0].age = slowStep; // the same place, once it has flown a step
    EXPECT_TRUE(game.isColliding(&game.avatar, point, direction, slowStep));
}

TEST_F(GameStep, ABulletFiredAtAnAsteroidHitsItMakesOneExplosionAndPushesIt) {
    game.updateWorld(stepTime);
    Enemy& target = stillAsteroid(0, Vector4D(0.0f, 0.0f, -100.0f, 1.0f));
    game.spawnBullet(Vector4D(0.0f, 0.0f, -10.0f, 1.0f), Vector4D(0.0f, 0.0f, -200.0f, 0.0f),
                     Vector4D(0.0f, 1.0f, 0.0f, 0.0f));
    ASSERT_EQ(aliveExplosions(), 0);
    int steps = 0;
    while (game.bullets[0].isAlive && steps < 40) {
        game.updateWorld(stepTime);
        ++steps;
    }
    ASSERT_FALSE(game.bullets[0].isAlive) << "the bullet never hit";
    EXPECT_LT(game.bullets[0].age, 1.0f) << "it died of age, not of a hit";
    ASSERT_EQ(aliveExplosions(), 1);
    const Vector4D blast = game.explosions[0].getPosition();
    EXPECT_NEAR(blast.x, 0.0f, 1e-4f);
    EXPECT_LE(distance(blast, target.getPosition()), 4.0f + 7.0f + 1e-3f);

    int pushes = 0;
    for (int slot = 0; slot < PhysicalObject::FORCE_SLOTS; ++slot) {
        if (target.forces[slot] != nullptr && target.forces[slot]->isAlive) {
            EXPECT_TRUE(target.hasForcePoint[slot]);
            ++pushes;
        }
    }
    EXPECT_EQ(pushes, 1);
    game.updateWorld(stepTime);
    EXPECT_LT(target.speed.z, -1.0f) << "pushed along the bullet's flight";
    EXPECT_TRUE(target.isAlive);
}

// The asteroids are tested against where the bullets stand before they move in the same
// step, even one its own update has just killed; the avatar is tested dead or alive.
TEST_F(GameStep, AsteroidsMeetTheBulletsWhereTheyStoodAndADeadAvatarIsStillTested) {
    game.updateWorld(stepTime);
    const Vector4D muzzle(0.0f, 0.0f, -20.0f, 1.0f);
    const Vector4D flight(0.0f, 0.0f, -200.0f, 0.0f);
    const Vector4D up(0.0f, 1.0f, 0.0f, 0.0f);

    // 15 ahead of the muzzle: beyond the 4 + 7 of a sweep from there, within it from where
    // the bullet stands one step later.
    stillAsteroid(0, muzzle + Vector4D(0.0f, 0.0f, -15.0f, 0.0f));
    game.spawnBullet(muzzle, flight, up);
    game.updateWorld(stepTime);
    EXPECT_TRUE(game.bullets[0].isAlive) << "tested where the bullet stood after its move";
    EXPECT_EQ(aliveExplosions(), 0);
    game.updateWorld(stepTime);
    EXPECT_FALSE(game.bullets[0].isAlive);
    EXPECT_EQ(aliveExplosions(), 1);

    // An asteroid whose damage ends it in its own update still stops the bullet.
    Enemy& failing = stillAsteroid(1, muzzle + Vector4D(30.0f, 0.0f, -5.0f, 0.0f));
    failing.age = failing.maxAge;
    game.spawnBullet(failing.getPosition() + Vector4D(0.0f, 0.0f, 5.0f, 0.0f), flight, up);
    Bullet* shot = nullptr;
    for (Bullet& bullet : game.bullets) {
        shot = bullet.isAlive ? &bullet : shot;
    }
    ASSERT_NE(shot, nullptr);
    game.updateWorld(stepTime);
    EXPECT_FALSE(shot->isAlive);
    EXPECT_EQ(aliveExplosions(), 2);

    // The avatar, dead, 5 ahead of a fresh bullet (within 4 + 1 + 2).
    game.avatar.die();
    ASSERT_FALSE(game.avatar.isAlive);
    game.spawnBullet(game.avatar.getPosition() + Vector4D(0.0f, 0.0f, 5.0f, 0.0f), flight, up);
    game.updateWorld(stepTime);
    for (const Bullet& bullet : game.bullets) {
        EXPECT_FALSE(bullet.isAlive);
    }
    EXPECT_EQ(aliveExplosions(), 3);
}

// A respawn takes thirteen draws of the generator, in this order: the size, the spin, the two
// turns, the place, the side (camera or avatar) and the drift.
TEST_F(GameStep, ARespawnTakesItsDrawsInOrder) {
    game.updateWorld(stepTime);
    Enemy& asteroid = game.enemies[0];
    asteroid.die();
    Random::restart();
    game.updateEnemiesRange(stepTime);
    ASSERT_TRUE(asteroid.isAlive);
    const float following = Random::aleaFloatZeroOne();

    Random::restart();
    const double u = Random::aleaFloatZeroOne();
    const float size = static_cast<float>(std::pow(u, 8.0) * 10.0 + 1.0);
    const auto drawThree = [](float (*draw)()) {
        const float first = draw();
        const float second = draw();
        const float third = draw();
        return Vector4D(third, second, first, 0.0f);
    };
    const Vector4D spin = drawThree([] { return Random::aleaFloatMinusRangeRange(3.0f); });
    const float turnX = Random::aleaFloatZeroRange(6.28f);
    const float turnZ = Random::aleaFloatZeroRange(3.14f);
    Vector4D place = drawThree(Random::aleaFloatMinusOneOne);
    const bool besideCamera = Random::aleaFloatZeroOne() > 0.5f;
    Vector4D drift = drawThree(Random::aleaFloatMinusOneOne);
    EXPECT_EQ(Random::aleaFloatZeroOne(), following) << "a draw more or fewer";

    EXPECT_FLOAT_EQ(asteroid.mass, size);
    EXPECT_FLOAT_EQ(asteroid.maxAge, size);
    EXPECT_FLOAT_EQ(asteroid.radius, size * 6.0f);
    EXPECT_FLOAT_EQ(asteroid.inertia, size * 10.0f);
    EXPECT_EQ(asteroid.cineticMoment, spin);
    // Turned about x, then z, then scaled by its size.
    const float cx = std::cos(turnX), sx = std::sin(turnX), cz = std::cos(turnZ), sz = std::sin(turnZ);
    const Vector4D columns[3] = {Vector4D(cz, sz, 0.0f, 0.0f) * size,
                                 Vector4D(-sz * cx, cz * cx, sx, 0.0f) * size,
                                 Vector4D(sz * sx, -cz * sx, cx, 0.0f) * size};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(asteroid.getMatrixObject()->getColumn(c), columns[c]) << "column " << c;
    }
    place.normalize3D();
    const Vector4D centre = besideCamera ? camera() : game.avatar.getPosition();
    EXPECT_LT(distance(asteroid.getPosition(), place * 245.0f + centre), 1e-3f);
    drift.normalize3D();
    EXPECT_EQ(asteroid.speed, drift * 20.0f);
}

TEST_F(GameStep, AnExplosionLivesFromHalfASecondToTwoAndAHalfOnOneDraw) {
    game.updateWorld(stepTime);
    Random::restart();
    const float firstDraw = Random::aleaFloatZeroRange(2.0f);
    Random::restart();
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        for (Explosion& explosion : game.explosions) {
            explosion.die();
        }
        game.addExplosion(Vector4D(1.0f, 2.0f, 3.0f, 1.0f));
        ASSERT_TRUE(game.explosions[0].isAlive);
        const float lifetime = game.explosions[0].maxAge;
        if (i == 0) {
            EXPECT_FLOAT_EQ(lifetime, firstDraw + 0.5f);
            EXPECT_EQ(game.explosions[0].getPosition(), Vector4D(1.0f, 2.0f, 3.0f, 1.0f));
        }
        shortest = std::min(shortest, lifetime);
        longest = std::max(longest, lifetime);
    }
    EXPECT_GE(shortest, 0.5f);
    EXPECT_LE(longest, 2.5f);
    EXPECT_LT(shortest, 0.6f);
    EXPECT_GT(longest, 2.4f);
}

TEST_F(GameStep, TheRangeKeeperRespawnsOnlyWhatIsFarFromBothCameraAndAvatar) {
    game.updateWorld(stepTime);
    const Vector4D far(-260.0f, 0.0f, 0.0f, 1.0f);

    // 260 from the camera but 100 from the avatar: it stays where it is.
    game.avatar.setPosition(Vector4D(-160.0f, 0.0f, 0.0f, 1.0f));
    stillAsteroid(5, far);
    game.updateEnemiesRange(stepTime);
    EXPECT_TRUE(game.enemies[5].isAlive);
    EXPECT_EQ(game.enemies[5].getPosition(), far);

    // 260 from both: respawned in the same call, 245 from one of them.
    game.avatar.setPosition(Vector4D(15.0f, 10.0f, -20.0f, 1.0f));
    ASSERT_GT(distance(far, game.avatar.getPosition()), 250.0f);
    stillAsteroid(5, far);
    game.updateEnemiesRange(stepTime);
    const Vector4D p = game.enemies[5].getPosition();
    EXPECT_TRUE(game.enemies[5].isAlive);
    const float toCamera = distance(p, camera());
    const float toAvatar = distance(p, game.avatar.getPosition());
    EXPECT_TRUE(std::abs(toCamera - 245.0f) < 1e-2f || std::abs(toAvatar - 245.0f) < 1e-2f)
        << toCamera << " / " << toAvatar;

    // A dead asteroid comes back whatever its distance.
    game.enemies[6].die();
    game.updateEnemiesRange(stepTime);
    EXPECT_TRUE(game.enemies[6].isAlive);
}

TEST_F(GameStep, AHitWithNoFreeBlowSkipsTheBlowButStillExplodes) {
    game.updateWorld(stepTime);
    Enemy& target = stillAsteroid(0, Vector4D(0.0f, 0.0f, -100.0f, 1.0f));
    Enemy& neighbour = stillAsteroid(1, Vector4D(0.0f, 10.0f, -100.0f, 1.0f));
    target.initForces();
    neighbour.initForces();
    while (game.blowPool.acquire() != nullptr) {
    }
    Vector4D point(0.0f, 0.0f, -94.0f, 1.0f);
    Vector4D direction(0.0f, 0.0f, -1.0f, 0.0f);
    game.addBlowForce(&target, point, 300.0f, direction);
    EXPECT_EQ(aliveExplosions(), 1);
    for (int slot = 0; slot < PhysicalObject::FORCE_SLOTS; ++slot) {
        EXPECT_EQ(target.forces[slot], nullptr);
        EXPECT_EQ(neighbour.forces[slot], nullptr);
    }

    // One blow back in the pool: the target takes it, the neighbour's blow is skipped.
    game.blowPool.items[42].available = true;
    game.addBlowForce(&target, point, 300.0f, direction);
    EXPECT_EQ(target.forces[0], &game.blowPool.items[42]);
    EXPECT_EQ(neighbour.forces[0], nullptr);
    EXPECT_EQ(gametest::freeBlows(game), 0);
}

TEST_F(GameStep, ABlastPushesEveryLiveNeighbourWithin20UnitsExceptTheTarget) {
    game.updateWorld(stepTime);
    Enemy& target = stillAsteroid(0, Vector4D(0.0f, 0.0f, -100.0f, 1.0f));
    Enemy& near = stillAsteroid(1, Vector4D(0.0f, 19.0f, -100.0f, 1.0f));
    Enemy& far = stillAsteroid(2, Vector4D(0.0f, 21.0f, -100.0f, 1.0f));
    Enemy& dead = stillAsteroid(3, Vector4D(0.0f, -5.0f, -100.0f, 1.0f));
    dead.die();
    for (Enemy* e : {&target, &near, &far, &dead}) {
        e->initForces();
    }
    Vector4D point(0.0f, 0.0f, -100.0f, 1.0f);
    Vector4D direction(0.0f, 0.0f, -1.0f, 0.0f);
    game.addBlowForce(&target, point, 300.0f, direction);
    ASSERT_NE(near.forces[0], nullptr);
    EXPECT_FALSE(near.hasForcePoint[0]);
    Vector4D push;
    ASSERT_TRUE(near.forces[0]->getForce(push, near.getPosition(), near.speed));
    EXPECT_NEAR(push.y, 300.0f, 1e-3f);
    ASSERT_NE(target.forces[0], nullptr);
    EXPECT_TRUE(target.hasForcePoint[0]);
    EXPECT_EQ(target.forces[1], nullptr) << "the target is not its own neighbour";
    EXPECT_EQ(far.forces[0], nullptr);
    EXPECT_EQ(dead.forces[0], nullptr);
}

TEST_F(GameStep, OnAClientTheStepMovesNothing) {
    LogCapture log; // before the client's reading thread, which logs too
    auto game = std::make_unique<ApplicationVortall>();
    ApplicationVortall& client = *game;
    ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(gametest::freeUdpPort())));
    ASSERT_TRUE(client.isClient);
    ASSERT_TRUE(client.isConnected);
    const Matrix4D avatarBefore = *client.avatar.getMatrixObject();
    for (int i = 0; i < 10; ++i) {
        client.updateWorld(stepTime);
    }
    for (const Enemy& asteroid : client.enemies) {
        EXPECT_FALSE(asteroid.isAlive);
        EXPECT_EQ(asteroid.getPosition(), Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
    }
    for (const Bullet& bullet : client.bullets) {
        EXPECT_FALSE(bullet.isAlive);
    }
    for (const Explosion& explosion : client.explosions) {
        EXPECT_FALSE(explosion.isAlive);
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(client.avatar.getMatrixObject()->m[i], avatarBefore.m[i]);
    }
    // Every step has nothing: the line is written once, and the nine left out are counted
    // when the game ends.
    EXPECT_EQ(log.count("[Information] No update from server !\n"), 1u);
    game.reset();
    EXPECT_EQ(log.count("[Information] No update from server !\n"), 1u);
    EXPECT_EQ(log.count("[Information] 9 similar lines left out\n"), 1u);
}

TEST_F(GameStep, TheFusionSetUpBringsALongLivedObjectWhoseDrawingFollowsItsAge) {
    const std::size_t elements = game.world->elements.size();
    ASSERT_TRUE(game.initWorldFusion());
    EXPECT_EQ(game.world->elements.size(), elements + 1);
    ASSERT_NE(game.fusion.incarnation, nullptr);
    const auto* drawn = dynamic_cast<const Object3D*>(game.fusion.incarnation);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->twoSided);
    EXPECT_EQ(drawn->elementType, IObject3D::BLENDED);
    EXPECT_TRUE(game.fusion.isAlive);
    for (int i = 0; i < 500; ++i) {
        game.fusion.update(stepTime);
    }
    EXPECT_TRUE(game.fusion.isAlive);
    EXPECT_NEAR(drawn->getAge(), 500 * stepTime, 1e-3f);
}

// A bullet that dies (here by a hit) while a blast's blow is still in its slots.
TEST_F(GameStep, ABlowHeldByABulletThatDiesComesBackToThePool) {
    game.updateWorld(stepTime);
    const Vector4D up(0.0f, 1.0f, 0.0f, 0.0f);
    game.spawnBullet(Vector4D(0.0f, 0.0f, -50.0f, 1.0f), Vector4D(0.0f, 0.0f, -200.0f, 0.0f), up);
    Bullet& bullet = game.bullets[0];
    Enemy& target = stillAsteroid(0, Vector4D(0.0f, 5.0f, -50.0f, 1.0f));
    Vector4D point(0.0f, 0.0f, -45.0f, 1.0f);
    Vector4D direction(0.0f, 0.0f, -1.0f, 0.0f);
    game.addBlowForce(&target, point, 300.0f, direction);
    ASSERT_NE(bullet.forces[0], nullptr) << "the bullet is a neighbour of the hit";
    const int freeBefore = gametest::freeBlows(game);
    bullet.die();
    for (int step = 0; step < 20; ++step) {
        game.updateWorld(stepTime);
    }
    EXPECT_EQ(bullet.forces[0], nullptr);
    EXPECT_GE(gametest::freeBlows(game), freeBefore + 2) << "the bullet's and the target's blows are back";
}

// 100,000 steps of 0.02 s with random shots, half of them aimed at a live asteroid.
TEST_F(GameStep, ALongRunStaysFiniteInRangeAndGivesEveryBlowBack) {
    std::mt19937 shots(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector4D up(0.0f, 1.0f, 0.0f, 0.0f);
    int leastFree = gametest::freeBlows(game);
    auto checkWorld = [&](int step) {
        const Vector4D avatar = game.avatar.getPosition();
        ASSERT_TRUE(gametest::isFinite(*game.avatar.getMatrixObject())) << "step " << step;
        ASSERT_TRUE(gametest::isFinite(game.avatar.speed)) << "step " << step;
        for (const Enemy& asteroid : game.enemies) {
            ASSERT_TRUE(gametest::isFinite(*asteroid.getMatrixObject())) << "step " << step;
            ASSERT_TRUE(gametest::isFinite(asteroid.speed) && gametest::isFinite(asteroid.cineticMoment));
            if (asteroid.isAlive) {
                const Vector4D p = asteroid.getPosition();
                const float reach = 250.0f + asteroid.speed.norm3D() * stepTime + 1.0f;
                ASSERT_TRUE(distance(p, camera()) < reach || distance(p, avatar) < reach) << "step " << step;
            }
        }
        for (const Bullet& bullet : game.bullets) {
            ASSERT_TRUE(gametest::isFinite(*bullet.getMatrixObject()) && gametest::isFinite(bullet.speed));
            if (bullet.isAlive) {
                ASSERT_LE(bullet.age, 5.0f + stepTime) << "step " << step;
                ASSERT_LT(distance(bullet.getPosition(), camera()), 1500.0f) << "step " << step;
            }
        }
        for (const Explosion& explosion : game.explosions) {
            ASSERT_TRUE(gametest::isFinite(*explosion.getMatrixObject())) << "step " << step;
        }
    };
    for (int step = 0; step < 100000; ++step) {
        if (shots() % 4 == 0) {
            Vector4D direction(unit(shots), unit(shots), unit(shots), 0.0f);
            if (shots() % 2 == 0) {
                const Enemy& aim = game.enemies[shots() % game.enemies.size()];
                if (aim.isAlive) {
                    direction = aim.getPosition() - camera();
                }
            }
            direction.w = 0.0f;
            direction.normalize3D();
            if (!direction.isNull()) {
                game.spawnBullet(camera() + direction * 10.0f, direction * 200.0f, up);
            }
        }
        game.updateWorld(stepTime);
        leastFree = std::min(leastFree, gametest::freeBlows(game));
        if (step % 10 == 0) {
            checkWorld(step);
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
    RecordProperty("leastFreeBlows", leastFree);
    // Once the shooting stops, every bullet and every blow dies within a few seconds; all
    // blows must then be back in the pool.
    for (int step = 0; step < 400; ++step) {
        game.updateWorld(stepTime);
    }
    for (const Bullet& bullet : game.bullets) {
        EXPECT_FALSE(bullet.isAlive);
    }
    EXPECT_EQ(gametest::freeBlows(game), 100) << "least free during the run: " << leastFree;
}

} // namespace
} // namespace korvum
