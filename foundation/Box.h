#pragma once

#include "foundation/Vector4D.h"

namespace korvum {

// Axis-aligned box.
class Box {
public:
    // Takes the component-wise minimum and maximum of the two corners.
    Box(const Vector4D& a, const Vector4D& b);
    virtual ~Box() = default;

    // min <= p <= max on x, y and z, bounds included; w is ignored.
    bool isIn(const Vector4D& p) const;

    Vector4D min;
    Vector4D max;
};

} // namespace korvum
