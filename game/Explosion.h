#pragma once

#include "game/PhysicalObject.h"

namespace korvum {

// A glowing sphere that swells quickly from nothing at a hit point and vanishes with age.
class Explosion : public PhysicalObject {
    KORVUM_CLASS_NAME(Explosion)

    Explosion() = default;
    ~Explosion() override = default;

    // Resets orientation and scale (keeping the position), then comes to life.
    void alive() override;
    bool update(float dt) override;
};

} // namespace korvum
