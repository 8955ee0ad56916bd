#pragma once

#include "game/Force.h"

namespace korvum {

// A short push whose strength falls linearly from `strength` at birth to zero at maxAge.
class ForceBlow : public Force {
    KORVUM_CLASS_NAME(ForceBlow)

    ForceBlow() = default;
    ~ForceBlow() override = default;

    bool getForce(Vector4D& out, const Vector4D& position, const Vector4D& speed) override;
    // The direction is normalised; a null direction stays null and pushes with no force.
    void setBaseForce(const Vector4D& direction, float strength);

    Vector4D baseForce;
    float strength = 0.0f;
};

} // namespace korvum
