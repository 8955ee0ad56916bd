#include "foundation/Random.h"

#include "foundation/MathExtended.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace korvum {

namespace {

// Linear congruential generator with the classic constants of the C library's portable
// rand(), started from the same state as a never-seeded rand().
constexpr uint32_t initialState = 1;
uint32_t state = initialState;

// One draw divided by maxDraw, in single precision: 0 <= u <= 1.
float unitDraw() {
    return static_cast<float>(Random::draw()) / static_cast<float>(Random::maxDraw);
}

// 2 * (u - 0.5) in double precision, rounded to float: -1 <= result <= 1.
float signedUnitDraw() {
    return static_cast<float>(2.0 * (static_cast<double>(unitDraw()) - 0.5));
}

} // namespace

int Random::draw() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void Random::restart() {
    state = initialState;
}

float Random::aleaFloatZeroOne() {
    return unitDraw();
}

float Random::aleaFloatZeroRange(float r) {
    return r * unitDraw();
}

float Random::aleaFloatMinusOneOne() {
    return signedUnitDraw();
}

float Random::aleaFloatMinusRangeRange(float r) {
    return r * signedUnitDraw();
}

float Random::aleaPoint(const Vector4D& p, int seed) {
    const Vector4D q = p + Vector4D(1.5f, 10.1f, 7.8f, 1.0f);
    double d = q.scal3D(Vector4D(12.9898f, 78.233f, 88.3535f, 0.0f));
    d = std::fmod(d, std::numbers::pi);
    // seed + 1 in double, so that the largest seed does not overflow.
    const double v = std::sin(d + 1.3156) * ((static_cast<double>(seed) + 1.0) * 43758.5453);
    return static_cast<float>(std::fmod(v, 1.0));
}

float Random::noise(const Vector4D& p, int size, int seed) {
    // Without a grid all eight corners are p itself. Interpolating would only add rounding,
    // and the eased "fraction" (p itself, not in [0, 1)) grows with the cube of p.
    if (size == 0) {
        return aleaPoint(p, seed);
    }
    Vector4D corner = p;
    corner.floorBase(size);
    Vector4D t = p;
    t.fractBase(size);
    MathExtended::fade(t);

    const float s = static_cast<float>(size);
    const Vector4D c000 = corner;
    const Vector4D c100 = corner + Vector4D(s, 0.0f, 0.0f, 0.0f);
    const Vector4D c110 = corner + Vector4D(s, s, 0.0f, 0.0f);
    const Vector4D c010 = corner + Vector4D(0.0f, s, 0.0f, 0.0f);
    const Vector4D c001 = corner + Vector4D(0.0f, 0.0f, s, 0.0f);
    const Vector4D c101 = c001 + Vector4D(s, 0.0f, 0.0f, 0.0f);
    const Vector4D c111 = c001 + Vector4D(s, s, 0.0f, 0.0f);
    const Vector4D c011 = c001 + Vector4D(0.0f, s, 0.0f, 0.0f);

    const float a = MathExtended::lerp(aleaPoint(c000, seed), aleaPoint(c100, seed), t.x);
    const float b = MathExtended::lerp(aleaPoint(c010, seed), aleaPoint(c110, seed), t.x);
    const float c = MathExtended::lerp(aleaPoint(c001, seed), aleaPoint(c101, seed), t.x);
    const float d = MathExtended::lerp(aleaPoint(c011, seed), aleaPoint(c111, seed), t.x);
    const float e = MathExtended::lerp(a, b, t.y);
    const float g = MathExtended::lerp(c, d, t.y);
    return MathExtended::lerp(e, g, t.z);
}

} // namespace korvum
