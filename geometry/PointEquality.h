#pragma once

#include <cmath>

#include "foundation/Vector4D.h"

namespace korvum {

// Vector4D equality of two points (anything with components x, y, z and w), with a quick way
// out for the usual case of clearly different points: a component differing by more than twice
// the relative tolerance makes the quotient test fail too (zero, infinite and not-a-number
// components go through the full test or fail both ways).
template <class Point> bool samePoint(const Point& a, const Point& b) {
    constexpr float clearly = 2e-4f;
    if (std::fabs(a.x - b.x) > clearly * std::fabs(b.x) || std::fabs(a.y - b.y) > clearly * std::fabs(b.y) ||
        std::fabs(a.z - b.z) > clearly * std::fabs(b.z) || std::fabs(a.w - b.w) > clearly * std::fabs(b.w)) {
        return false;
    }
    return Vector4D(a.x, a.y, a.z, a.w) == Vector4D(b.x, b.y, b.z, b.w);
}

} // namespace korvum
