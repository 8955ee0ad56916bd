#pragma once

#include "game/PhysicalObject.h"

namespace korvum {

// A laser shot. Its drawable is a thin cylinder along the local y axis, laid along the flight.
class Bullet : public PhysicalObject {
public:
    Bullet() = default;
    ~Bullet() override = default;

    void dump() const override;
    bool update(float dt) override;

    // Orients the bullet along velocity (up gives the side axis), places it at origin and
    // brings it to life flying at velocity. Always true.
    bool fire(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up);
};

} // namespace korvum
