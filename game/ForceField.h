#pragma once

#include "game/Force.h"

namespace korvum {

// A constant force, wherever the body is and however it moves.
class ForceField : public Force {
public:
    ForceField() = default;
    ~ForceField() override = default;

    bool getForce(Vector4D& out, const Vector4D& position, const Vector4D& speed) override;
    void setBaseForce(const Vector4D& v) { baseForce = v; }

    Vector4D baseForce;
};

} // namespace korvum
