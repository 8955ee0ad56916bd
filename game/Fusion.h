#pragma once

#include "game/PhysicalObject.h"

namespace korvum {

// A long-lived object whose drawable follows its age every step.
class Fusion : public PhysicalObject {
    KORVUM_CLASS_NAME(Fusion)

    Fusion();
    ~Fusion() override = default;

    bool update(float dt) override;
};

} // namespace korvum
