#pragma once

#include "foundation/Object.h"

namespace korvum {

// A texture that can be bound for drawing.
class Texture : public Object {
    KORVUM_CLASS_NAME(Texture)

    ~Texture() override = default;

    // Binds the texture to the two-dimensional target of the active texture unit.
    virtual void activateDraw() = 0;
};

} // namespace korvum
