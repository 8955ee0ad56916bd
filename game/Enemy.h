#pragma once

#include "game/ForceBlow.h"
#include "game/PhysicalObject.h"

namespace korvum {

// An asteroid. Its age is accumulated damage, raised only by blows; it dies in the first step
// in which damage plus the step's time passes maxAge (its size).
class Enemy : public PhysicalObject {
public:
    Enemy();
    ~Enemy() override = default;

    void dump() const override;
    bool update(float dt) override;

    // Pushes the asteroid away from point (and spins it), adding 0.3 of damage.
    void blow(const Vector4D& point, float strength);
    void blow(const Vector4D& point, float strength, const Vector4D& direction);
    // Back to unit mass and inertia before a respawn; forces, motion and age are kept.
    void cleanup();

    ForceBlow blowForce;
};

} // namespace korvum
