#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using korvum::Random;

namespace {

// Restarts the sequence and draws until the given integer would come next.
void restartBefore(int wanted) {
    Random::restart();
    int skip = 0;
    while (Random::draw() != wanted) {
        ++skip;
    }
    Random::restart();
    for (int i = 0; i < skip; ++i) {
        Random::draw();
    }
}

TEST(Random, DrawsTheSameFixedSequenceFromTheStart) {
    Random::restart();
    const std::vector<int> first = {Random::draw(), Random::draw(), Random::draw(), Random::draw(),
                                    Random::draw()};
    // The sequence of the C library's portable generator started from state 1.
    EXPECT_EQ(first, (std::vector<int>{16838, 5758, 10113, 17515, 31051}));

    Random::restart();
    std::vector<int> again;
    for (int i = 0; i < 5; ++i) {
        again.push_back(Random::draw());
    }
    EXPECT_EQ(again, first);
}

TEST(Random, DrawsCoverTheWholeRange) {
    Random::restart();
    int lowest = Random::maxDraw;
    int highest = 0;
    for (int i = 0; i < 400000; ++i) {
        const int d = Random::draw();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, Random::maxDraw);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(Random, FloatsReachTheirExactBounds) {
    restartBefore(0);
    EXPECT_EQ(Random::aleaFloatMinusOneOne(), -1.0f);
    restartBefore(32767);
    EXPECT_EQ(Random::aleaFloatMinusOneOne(), 1.0f);
    restartBefore(32767);
    EXPECT_EQ(Random::aleaFloatZeroRange(10), 10.0f);
    restartBefore(0);
    EXPECT_EQ(Random::aleaFloatZeroOne(), 0.0f);
    restartBefore(32767);
    EXPECT_EQ(Random::aleaFloatMinusRangeRange(4), 4.0f);
    restartBefore(0);
    EXPECT_EQ(Random::aleaFloatMinusRangeRange(4), -4.0f);
}

TEST(Random, EachFloatDrawsExactlyOneInteger) {
    Random::restart();
    const float zeroOne = Random::aleaFloatZeroOne();
    const float zeroRange = Random::aleaFloatZeroRange(3);
    const float minusOneOne = Random::aleaFloatMinusOneOne();
    const float minusRange = Random::aleaFloatMinusRangeRange(5);
    const int next = Random::draw();

    Random::restart();
    const float u[] = {Random::draw() / 32767.0f, Random::draw() / 32767.0f, Random::draw() / 32767.0f,
                       Random::draw() / 32767.0f};
    EXPECT_EQ(zeroOne, u[0]);
    EXPECT_EQ(zeroRange, 3 * u[1]);
    EXPECT_EQ(minusOneOne, static_cast<float>(2.0 * (u[2] - 0.5)));
    EXPECT_EQ(minusRange, 5 * static_cast<float>(2.0 * (u[3] - 0.5)));
    EXPECT_EQ(Random::draw(), next);
}

TEST(Random, FloatsStayInTheirRanges) {
    Random::restart();
    for (int i = 0; i < 10000; ++i) {
        const float zeroOne = Random::aleaFloatZeroOne();
        ASSERT_GE(zeroOne, 0.0f);
        ASSERT_LE(zeroOne, 1.0f);
        const float signedRange = Random::aleaFloatMinusRangeRange(2.5f);
        ASSERT_GE(signedRange, -2.5f);
        ASSERT_LE(signedRange, 2.5f);
    }
}

TEST(Random, PointValuesAreFunctionsOfPointAndSeed) {
    // Reference values computed independently in single precision for the sum of products.
    EXPECT_FLOAT_EQ(Random::aleaPoint(Vector4D(0, 0, 0, 0), 0), 0.53942776f);
    EXPECT_FLOAT_EQ(Random::aleaPoint(Vector4D(3, -2, 5, 1), 7), 0.76898628f);

    Random::restart();
    const int firstDraw = Random::draw();
    Random::restart();
    const Vector4D p(1.25f, -7, 30, 1);
    const float value = Random::aleaPoint(p, 3);
    EXPECT_EQ(Random::aleaPoint(p, 3), value);
    EXPECT_EQ(Random::aleaPoint(Vector4D(1.25f, -7, 30, 99), 3), value) << "w is ignored";
    EXPECT_NE(Random::aleaPoint(p, 4), value);
    EXPECT_EQ(Random::draw(), firstDraw) << "no integer drawn";

    int negative = 0;
    int positive = 0;
    for (int i = -20; i <= 20; ++i) {
        for (int j = -20; j <= 20; ++j) {
            const float v = Random::aleaPoint(Vector4D(i * 1.7f, j * 0.9f, i - j, 1), 11);
            ASSERT_GT(v, -1.0f);
            ASSERT_LT(v, 1.0f);
            (v < 0 ? negative : positive)++;
        }
    }
    EXPECT_GT(negative, 100);
    EXPECT_GT(positive, 100);
}

TEST(Random, NoiseMatchesPointValuesAtGridCorners) {
    for (const Vector4D& corner :
         {Vector4D(0, 0, 0, 1), Vector4D(16, -32, 48, 1), Vector4D(-16, 0, 160, 1)}) {
        EXPECT_NEAR(Random::noise(corner, 16, 5), Random::aleaPoint(corner, 5), 1e-6f);
    }
    // A point inside a cell takes its value from the corners of that cell.
    const float inside = Random::noise(Vector4D(20, -20, 3, 1), 16, 5);
    EXPECT_NE(inside, Random::aleaPoint(Vector4D(20, -20, 3, 1), 5));
}

TEST(Random, NoiseWithCellSizeZeroIsThePointValue) {
    for (const Vector4D& p : {Vector4D(3.3f, -1.7f, 8.1f, 1), Vector4D(120, -250.5f, 80.25f, 1)}) {
        EXPECT_EQ(Random::noise(p, 0, 2), Random::aleaPoint(p, 2));
    }
}

TEST(Random, NoiseIsDeterministicBoundedAndContinuous) {
    float previous = Random::noise(Vector4D(-40, 7, 13, 1), 10, 1);
    float largestStep = 0;
    for (int i = 1; i <= 8000; ++i) {
        const Vector4D p(-40 + i * 0.01f, 7 + i * 0.003f, 13 - i * 0.002f, 1);
        const float value = Random::noise(p, 10, 1);
        ASSERT_EQ(value, Random::noise(p, 10, 1));
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        largestStep = std::max(largestStep, std::fabs(value - previous));
        previous = value;
    }
    // Steps of 0.01 across eight cell boundaries: no jumps.
    EXPECT_LT(largestStep, 0.02f);

    const Vector4D p(4.5f, 2.5f, 7.5f, 1);
    EXPECT_NE(Random::noise(p, 10, 1), Random::noise(p, 10, 2));
}

} // namespace
