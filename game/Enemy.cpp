#include "game/Enemy.h"

#include "foundation/Log.h"
#include "foundation/Random.h"

namespace korvum {

Enemy::Enemy() {
    const float first = Random::aleaFloatMinusOneOne();
    const float second = Random::aleaFloatMinusOneOne();
    const float third = Random::aleaFloatMinusOneOne();
    cineticMoment = Vector4D(third, second, first, 0.0f);
}

void Enemy::dump() const {
    Log() << "speed " << speed;
}

bool Enemy::update(float dt) {
    // Damage is not time: the common step sees age + dt for its test, then damage is restored.
    const float damage = age;
    blowForce.update(dt);
    PhysicalObject::update(dt);
    age = damage;
    return true;
}

void Enemy::blow(const Vector4D& point, float strength) {
    blow(point, strength, getPosition() - point);
}

void Enemy::blow(const Vector4D& point, float strength, const Vector4D& direction) {
    blowForce.setBaseForce(direction, strength);
    blowForce.alive();
    blowForce.maxAge = 0.1f;
    addForce(&blowForce, point);
    age = static_cast<float>(static_cast<double>(age) + 0.3);
}

void Enemy::cleanup() {
    mass = 1.0f;
    inertia = 1.0f;
    acceleration.setNull();
}

} // namespace korvum
