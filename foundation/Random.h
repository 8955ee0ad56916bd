#pragma once

#include "foundation/Vector4D.h"

namespace korvum {

// Uniform random floats from a fixed integer sequence (the same in every run, like a
// never-seeded rand()), and a hash-based value noise over 3D points. The generator is
// meant for the main thread.
class Random {
public:
    virtual ~Random() = default;

    static constexpr int maxDraw = 32767;

    // Next integer of the sequence, 0 to maxDraw inclusive.
    static int draw();
    // Starts the sequence again from its beginning, as at program start.
    static void restart();

    // Each of the four draws exactly one integer.
    static float aleaFloatZeroOne();
    static float aleaFloatZeroRange(float r);
    static float aleaFloatMinusOneOne();
    static float aleaFloatMinusRangeRange(float r);

    // A value in (-1, 1) attached to the point p; draws nothing.
    static float aleaPoint(const Vector4D& p, int seed);
    // Trilinear value noise at p on a grid of cell size size, with quintic easing.
    static float noise(const Vector4D& p, int size, int seed);
};

} // namespace korvum
