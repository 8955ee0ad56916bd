#include "foundation/MathExtended.h"

#include <gtest/gtest.h>

using korvum::MathExtended;

namespace {

TEST(MathExtended, LerpBlendsFromAToB) {
    EXPECT_FLOAT_EQ(MathExtended::lerp(2, 6, 0), 2);
    EXPECT_FLOAT_EQ(MathExtended::lerp(2, 6, 1), 6);
    EXPECT_FLOAT_EQ(MathExtended::lerp(2, 6, 0.25f), 3);
    EXPECT_FLOAT_EQ(MathExtended::lerp(2, 6, 2), 10);

    Vector4D out(9, 9, 9, 9);
    MathExtended::lerp(out, Vector4D(0, 10, -4, 0), Vector4D(2, 20, 4, 0), 0.5f);
    EXPECT_FLOAT_EQ(out.x, 1);
    EXPECT_FLOAT_EQ(out.y, 15);
    EXPECT_FLOAT_EQ(out.z, 0);
    EXPECT_EQ(out.w, 1);
}

TEST(MathExtended, FadeIsTheQuinticEaseCurve) {
    EXPECT_EQ(MathExtended::fade(0), 0);
    EXPECT_EQ(MathExtended::fade(1), 1);
    EXPECT_FLOAT_EQ(MathExtended::fade(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(MathExtended::fade(0.25f), 0.103515625f);
    // Flat at both ends.
    EXPECT_LT(MathExtended::fade(0.001f), 1e-8f);
    EXPECT_LT(1 - MathExtended::fade(0.99f), 2e-5f);

    Vector4D v(0, 0.5f, 1, 0.25f);
    MathExtended::fade(v);
    EXPECT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    EXPECT_EQ(v.z, 1);
    EXPECT_EQ(v.w, 0.25f);
}

TEST(MathExtended, Log2) {
    EXPECT_FLOAT_EQ(MathExtended::log2(8), 3);
    EXPECT_FLOAT_EQ(MathExtended::log2(1), 0);
    EXPECT_FLOAT_EQ(MathExtended::log2(0.5f), -1);
    EXPECT_FLOAT_EQ(MathExtended::log2(1024), 10);
    EXPECT_FLOAT_EQ(MathExtended::invLog2, 1.442695f);
}

} // namespace
