#include "foundation/Vector4D.h"
#include "foundation/Matrix4D.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

namespace {

void expectComponents(const Vector4D& v, float x, float y, float z, float w, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
    EXPECT_NEAR(v.w, w, tolerance);
}

struct EqualityCase {
    const char* name;
    Vector4D a;
    Vector4D b;
    bool equal;
};

TEST(Vector4D, EqualityIsRelativeWithNotANumberKeepingPairsEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const EqualityCase cases[] = {
        {"zero equals zero (0/0 is not a number)", {0, 0, 0, 0}, {0, 0, 0, 0}, true},
        {"non-zero against zero (infinite quotient)", {1, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"zero against non-zero (|0 - 1| = 1)", {0, 0, 0, 0}, {1, 0, 0, 0}, false},
        {"tiny against zero although both are null", {0.00001f, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"within the relative tolerance", {1, 2, 3, 1}, {1.00005f, 2, 3, 1}, true},
        {"outside the relative tolerance", {1, 2, 3, 1}, {1.0002f, 2, 3, 1}, false},
        {"large values: relative, not absolute", {1000, 0, 0, 0}, {1000.05f, 0, 0, 0}, true},
        {"small values: relative, not absolute", {0.001f, 1, 1, 1}, {0.0011f, 1, 1, 1}, false},
        {"w takes part", {1, 2, 3, 1}, {1, 2, 3, 2}, false},
        {"opposite signs", {-1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {"not a number in a component", {nan, 1, 1, 1}, {1, 1, 1, 1}, true},
    };
    for (const EqualityCase& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }
    EXPECT_TRUE(Vector4D(0.00001f, 0, 0, 0).isNull());
}

TEST(Vector4D, IsNullUsesAnInclusiveAbsoluteBoundOnAllFourComponents) {
    EXPECT_TRUE(Vector4D().isNull());
    EXPECT_TRUE(Vector4D(0.0001f, -0.0001f, 0, 0).isNull());
    EXPECT_FALSE(Vector4D(0, 0, 0.0002f, 0).isNull());
    EXPECT_FALSE(Vector4D(0, 0, 0, 1).isNull());
}

TEST(Vector4D, ConstructionAndComponentAccess) {
    expectComponents(Vector4D(), 0, 0, 0, 0, 0);
    Vector4D v(1, 2, 3, 4);
    v.setValue(9, 2);
    v.setValue(7, 4);
    v.setValue(7, -1);
    expectComponents(v, 1, 2, 9, 4, 0);
    EXPECT_EQ(v.getValue(3), 4);
    EXPECT_EQ(v.getValue(4), 0);
    EXPECT_EQ(v.getValue(-1), 0);

    const float values[] = {5, 6, 7, 8, 99};
    v = values;
    expectComponents(v, 5, 6, 7, 8, 0);
    v.setNull();
    expectComponents(v, 0, 0, 0, 0, 0);
    v.copyBase(values + 1);
    expectComponents(v, 6, 7, 8, 99, 0);
    expectComponents(Vector4D::axisX, 1, 0, 0, 0, 0);
    expectComponents(Vector4D::axisY, 0, 1, 0, 0, 0);
    expectComponents(Vector4D::axisZ, 0, 0, 1, 0, 0);
    expectComponents(Vector4D::axisW, 0, 0, 0, 1, 0);
}

TEST(Vector4D, ArithmeticWorksOnAllFourComponents) {
    Vector4D a(1, 2, 3, 4);
    const Vector4D b(10, 20, 30, 40);
    expectComponents(a + b, 11, 22, 33, 44);
    expectComponents(b - a, 9, 18, 27, 36);
    expectComponents(a * 2, 2, 4, 6, 8);
    a += b;
    expectComponents(a, 11, 22, 33, 44);
    a -= b;
    a *= 3;
    expectComponents(a, 3, 6, 9, 12);
    a /= 3;
    a.add(1, 1, 1, 1);
    expectComponents(a, 2, 3, 4, 5);
}

TEST(Vector4D, ThreeDimensionalProductsIgnoreW) {
    expectComponents(Vector4D(1, 0, 0, 5).pvect3D(Vector4D(0, 1, 0, 7)), 0, 0, 1, 0);
    expectComponents(Vector4D(1, 2, 3, 0).pvect3D(Vector4D(4, 5, 6, 0)), -3, 6, -3, 0);
    EXPECT_FLOAT_EQ(Vector4D(1, 2, 3, 100).scal3D(Vector4D(4, 5, 6, 100)), 32);
    EXPECT_FLOAT_EQ(Vector4D(3, 0, 4, 100).norm3D(), 5);
}

TEST(Vector4D, Normalize3DKeepsWAndLeavesZeroNorm) {
    Vector4D v(3, 0, 4, 7);
    v.normalize3D();
    expectComponents(v, 0.6f, 0, 0.8f, 7);
    Vector4D direction(0, 0, 0, 5);
    direction.normalize3D();
    expectComponents(direction, 0, 0, 0, 5, 0);
}

TEST(Vector4D, MinimizeAndMaximizeAreComponentWise) {
    Vector4D low(1, 5, -2, 1);
    low.minimize(Vector4D(3, 2, 4, 0));
    expectComponents(low, 1, 2, -2, 0, 0);
    Vector4D high(1, 5, -2, 1);
    high.maximize(Vector4D(3, 2, 4, 0));
    expectComponents(high, 3, 5, 4, 1, 0);
}

TEST(Vector4D, FloorAndGridCellsKeepW) {
    Vector4D v(-3.5f, 2.5f, 7, 1.5f);
    v.floor();
    expectComponents(v, -4, 2, 7, 1.5f, 0);

    Vector4D byInt(-3, 12, 25, 1);
    byInt.floorBase(10);
    expectComponents(byInt, -10, 10, 20, 1);
    Vector4D byUnsigned(-3, 12, 25, 1);
    byUnsigned.floorBase(10u);
    expectComponents(byUnsigned, -10, 10, 20, 1);
    Vector4D byFloat(-3, 12, 25, 1);
    byFloat.floorBase(2.5f);
    expectComponents(byFloat, -5, 10, 25, 1);

    Vector4D fractInt(-3, 12, 25, 1);
    fractInt.fractBase(10);
    expectComponents(fractInt, 0.7f, 0.2f, 0.5f, 1, 1e-5f);
    Vector4D fractUnsigned(-3, 12, 25, 1);
    fractUnsigned.fractBase(10u);
    expectComponents(fractUnsigned, 0.7f, 0.2f, 0.5f, 1, 1e-5f);
    Vector4D fractFloat(-3, 12, 25, 1);
    fractFloat.fractBase(4.0f);
    expectComponents(fractFloat, 0.25f, 0, 0.25f, 1, 1e-6f);

    Vector4D unchanged(-3, 12, 25, 1);
    unchanged.floorBase(0);
    unchanged.fractBase(0u);
    unchanged.fractBase(0.0f);
    expectComponents(unchanged, -3, 12, 25, 1, 0);
}

TEST(Vector4D, TimesMatrixAppliesTheMatrixOnTheLeft) {
    Matrix4D placement = Matrix4D::getRz(std::numbers::pi_v<float> / 2);
    placement.setPosition(10, 20, 30);
    Vector4D point(1, 0, 0, 1);
    point *= placement;
    expectComponents(point, 10, 21, 30, 1, 1e-5f);
    Vector4D direction(1, 0, 0, 0);
    direction *= placement;
    expectComponents(direction, 0, 1, 0, 0, 1e-6f);
}

TEST(Vector4D, SaveWritesOneTabbedLinePerComponentAndLoadReadsItBack) {
    const Vector4D v(1.5f, -2, 1.0f / 3.0f, 1e-7f);
    std::ostringstream out;
    EXPECT_TRUE(v.save(out));
    EXPECT_EQ(out.str(), "1.5\t\n-2\t\n0.333333\t\n1e-07\t\n");

    std::istringstream in(out.str());
    Vector4D back;
    EXPECT_TRUE(back.load(in));
    expectComponents(back, 1.5f, -2, 0.333333f, 1e-7f, 1e-6f);
}

TEST(Vector4D, LoadOfTruncatedTextFailsAndKeepsTheVector) {
    std::istringstream in("1 2 three 4");
    Vector4D v(9, 9, 9, 9);
    EXPECT_FALSE(v.load(in));
    expectComponents(v, 9, 9, 9, 9, 0);
}

TEST(Vector4D, TextOutputFormats) {
    const Vector4D v(1, 2.5f, -3, 0);
    std::ostringstream streamed;
    streamed << v;
    EXPECT_EQ(streamed.str(), "\tv[0]= 1\tv[1]= 2.5\tv[2]= -3\tv[3]= 0");

    CoutCapture capture;
    v.dump();
    EXPECT_EQ(capture.text(), "v[0]=1\tv[1]=2.5\tv[2]=-3\tv[3]=0\t\n");
    capture.clear();
    const int32_t before = Vector4D::countInstance;
    Vector4D::addInstance(nullptr);
    EXPECT_EQ(capture.text(), "instances of Vectors: " + std::to_string(before + 1) + "\n");
    Vector4D::subInstance(nullptr);
    EXPECT_EQ(Vector4D::countInstance, before);
}

} // namespace
