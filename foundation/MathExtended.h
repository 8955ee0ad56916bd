#pragma once

#include "foundation/Vector4D.h"

namespace korvum {

// Interpolation and easing functions, and a base-2 logarithm.
class MathExtended {
public:
    virtual ~MathExtended() = default;

    // Single-precision value nearest to 1 / ln 2.
    static constexpr float invLog2 = 1.442695f;

    // a * (1 - t) + t * b.
    static float lerp(float a, float b, float t);
    // out = lerp of x, y and z, with w set to 1.
    static void lerp(Vector4D& out, const Vector4D& a, const Vector4D& b, float t);
    // Quintic ease curve: 0 at 0, 1 at 1, flat at both ends.
    static float fade(float t);
    // fade on x, y and z in place; w unchanged.
    static void fade(Vector4D& v);
    static float log2(float x);
};

} // namespace korvum
