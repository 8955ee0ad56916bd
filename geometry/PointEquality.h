#pragma once

#include <cmath>

#include "foundation/Vector4D.h"

namespace korvum {

// Vector4D equality of two points (anything with components x, y, z and w), with quick ways
// out for the usual cases. A component differing by more than twice the relative tolerance makes
// the quotient test fail too (zero, infinite and not-a-number components go through the full test
// or fail both ways). Equal components pass it: a component divided by itself is 1, or not a
// number for zeros and infinities, which the quotient test takes as equal.
template <class Point> bool samePoint(const Point& a, const Point& b) {
    constexpr float clearly = 2e-4f;
    if (std::fabs(a.x - b.x) > clearly * std::fabs(b.x) || std::fabs(a.y - b.y) > clearly * std::fabs(b.y) ||
        std::fabs(a.z - b.z) > clearly * std::fabs(b.z) || std::fabs(a.w - b.w) > clearly * std::fabs(b.w)) {
        return false;
    }
    if (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) {
        return true;
    }
    return Vector4D(a.x, a.y, a.z, a.w) == Vector4D(b.x, b.y, b.z, b.w);
}

} // namespace korvum
