#include <gtest/gtest.h>

#include <limits>

#include "geometry/PointEquality.h"

namespace {
struct Point {
    float x, y, z, w;
};

// samePoint must give Vector4D's answer whichever quick way out it takes.
TEST(PointEquality, AnswersAsVector4DEquality) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Point a;
        Point b;
    };
    const Case cases[] = {
        {"equal", {1.5f, -2.0f, 3.0f, 1.0f}, {1.5f, -2.0f, 3.0f, 1.0f}},
        {"equal zeros", {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"zero against minus zero", {0.0f, 1.0f, 2.0f, 1.0f}, {-0.0f, 1.0f, 2.0f, 1.0f}},
        {"equal infinities", {inf, 1.0f, 2.0f, 1.0f}, {inf, 1.0f, 2.0f, 1.0f}},
        {"within the tolerance", {1.0f, 2.0f, 3.0f, 1.0f}, {1.00001f, 2.0f, 3.0f, 1.0f}},
        {"just past it", {1.0f, 2.0f, 3.0f, 1.0f}, {1.00015f, 2.0f, 3.0f, 1.0f}},
        {"clearly apart", {1.0f, 2.0f, 3.0f, 1.0f}, {1.0f, 2.5f, 3.0f, 1.0f}},
        {"zero against a small value", {0.0f, 2.0f, 3.0f, 1.0f}, {1e-30f, 2.0f, 3.0f, 1.0f}},
        {"not a number", {nan, 2.0f, 3.0f, 1.0f}, {nan, 2.0f, 3.0f, 1.0f}},
        {"not a number against a value", {1.0f, 2.0f, 3.0f, 1.0f}, {nan, 2.0f, 3.0f, 1.0f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Vector4D a(test.a.x, test.a.y, test.a.z, test.a.w);
        const Vector4D b(test.b.x, test.b.y, test.b.z, test.b.w);
        EXPECT_EQ(korvum::samePoint(test.a, test.b), a == b);
        EXPECT_EQ(korvum::samePoint(test.b, test.a), b == a);
    }
    // The table holds both answers.
    EXPECT_TRUE(korvum::samePoint(cases[0].a, cases[0].b));
    EXPECT_FALSE(korvum::samePoint(cases[6].a, cases[6].b));
}
} // namespace
