#include "foundation/Matrix4D.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

void expectMatrixNear(const Matrix4D& actual, const Matrix4D& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element m[" << i << "]";
    }
}

void expectVectorNear(const Vector4D& actual, const Vector4D& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual.getValue(i), expected.getValue(i), tolerance) << "component " << i;
    }
}

// Rows listed top to bottom, stored column-major.
Matrix4D fromRows(const Vector4D& r0, const Vector4D& r1, const Vector4D& r2, const Vector4D& r3) {
    Matrix4D matrix;
    matrix.setLines(r0, r1, r2, r3);
    return matrix;
}

// A rotation about a tilted axis with a translation: a typical object placement.
Matrix4D rigidPlacement() {
    Matrix4D placement = Matrix4D::getI4();
    placement.rotX(0.3f);
    placement.rotZ(0.7f);
    placement.rotY(-1.1f);
    placement.setPosition(1, -2, 3);
    return placement;
}

TEST(Matrix4D, NewMatrixIsZero) {
    const Matrix4D zero;
    for (float element : zero.m) {
        EXPECT_EQ(element, 0.0f);
    }
    expectVectorNear(zero.getPosition(), Vector4D(0, 0, 0, 0), 0);
}

TEST(Matrix4D, StorageIsColumnMajor) {
    const Matrix4D matrix(Vector4D(1, 2, 3, 4), Vector4D(5, 6, 7, 8), Vector4D(9, 10, 11, 12),
                          Vector4D(13, 14, 15, 16));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrix.m[i], static_cast<float>(i + 1));
    }
    expectVectorNear(matrix.getColumn(1), Vector4D(5, 6, 7, 8), 0);
    expectVectorNear(matrix.getLine(1), Vector4D(2, 6, 10, 14), 0);
    expectVectorNear(matrix.getPosition(), Vector4D(13, 14, 15, 16), 0);
    expectVectorNear(matrix.getColumn(4), Vector4D(), 0);
    expectVectorNear(matrix.getLine(-1), Vector4D(), 0);

    Matrix4D rows = fromRows(Vector4D(1, 2, 3, 4), Vector4D(), Vector4D(), Vector4D());
    EXPECT_EQ(rows.m[0], 1);
    EXPECT_EQ(rows.m[4], 2);
    EXPECT_EQ(rows.m[12], 4);
    rows.setColumn(7, Vector4D(9, 9, 9, 9));
    rows.setLine(7, Vector4D(9, 9, 9, 9));
    EXPECT_EQ(rows.m[15], 0);
}

TEST(Matrix4D, MatrixTimesVectorUsesColumnVectorsAndTheTranslationColumn) {
    Matrix4D placement = Matrix4D::getI4();
    placement.setPosition(1, 2, 3);
    expectVectorNear(placement * Vector4D(0, 0, 0, 1), Vector4D(1, 2, 3, 1));
    expectVectorNear(placement * Vector4D(5, 0, 0, 0), Vector4D(5, 0, 0, 0));

    const Matrix4D rows =
        fromRows(Vector4D(1, 2, 0, 0), Vector4D(0, 1, 0, 0), Vector4D(0, 0, 1, 0), Vector4D(0, 0, 0, 1));
    expectVectorNear(rows * Vector4D(0, 1, 0, 0), Vector4D(2, 1, 0, 0));
}

TEST(Matrix4D, ProductComposesRightToLeft) {
    const Matrix4D a = rigidPlacement();
    Matrix4D b = Matrix4D::getRx(0.4f);
    b.setPosition(-3, 0.5f, 2);
    b.enlarge(1.5f);
    const Vector4D v(0.3f, -1.2f, 2.5f, 1);
    expectVectorNear((a * b) * v, a * (b * v), 1e-4f);

    // Translation after rotation: the rotation turns the point, then it moves.
    Matrix4D translation = Matrix4D::getI4();
    translation.setPosition(10, 0, 0);
    const Matrix4D turnThenMove = translation * Matrix4D::getRz(pi / 2);
    expectVectorNear(turnThenMove * Vector4D(1, 0, 0, 1), Vector4D(10, 1, 0, 1));
}

struct RotationCase {
    const char* name;
    Matrix4D rotation;
    Vector4D in;
    Vector4D out;
};

TEST(Matrix4D, RotationMatricesTurnCounterClockwiseAboutTheirAxis) {
    const RotationCase cases[] = {
        {"Rz turns x into y", Matrix4D::getRz(pi / 2), Vector4D(1, 0, 0, 0), Vector4D(0, 1, 0, 0)},
        {"Rx turns y into z", Matrix4D::getRx(pi / 2), Vector4D(0, 1, 0, 0), Vector4D(0, 0, 1, 0)},
        {"Ry turns z into x", Matrix4D::getRy(pi / 2), Vector4D(0, 0, 1, 0), Vector4D(1, 0, 0, 0)},
        {"Rx keeps x", Matrix4D::getRx(0.8f), Vector4D(1, 0, 0, 1), Vector4D(1, 0, 0, 1)},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectVectorNear(c.rotation * c.in, c.out, 1e-6f);
    }
    const Matrix4D rz = Matrix4D::getRz(0.5f);
    EXPECT_FLOAT_EQ(rz.m[4], -std::sin(0.5f));
    EXPECT_FLOAT_EQ(rz.m[1], std::sin(0.5f));
    EXPECT_EQ(rz.m[15], 1);
}

TEST(Matrix4D, RotationsMultiplyOnTheLeftAndTurnTheTranslation) {
    for (float angle : {0.3f, -1.2f, 2.0f}) {
        Matrix4D x = Matrix4D::getI4();
        x.rotX(angle);
        expectMatrixNear(x, Matrix4D::getRx(angle), 1e-6f);
        Matrix4D y = Matrix4D::getI4();
        y.rotY(angle);
        expectMatrixNear(y, Matrix4D::getRy(angle), 1e-6f);
        Matrix4D z = Matrix4D::getI4();
        z.rotZ(angle);
        expectMatrixNear(z, Matrix4D::getRz(angle), 1e-6f);
    }

    const Matrix4D start = rigidPlacement();
    Matrix4D turned = start;
    turned.rotZ(0.5f);
    expectMatrixNear(turned, Matrix4D::getRz(0.5f) * start);
    turned = start;
    turned.rotX(0.5f);
    expectMatrixNear(turned, Matrix4D::getRx(0.5f) * start);
    turned = start;
    turned.rotY(0.5f);
    expectMatrixNear(turned, Matrix4D::getRy(0.5f) * start);

    Matrix4D placement = Matrix4D::getI4();
    placement.setPosition(1, 0, 0);
    placement.rotZ(pi / 2);
    expectVectorNear(placement.getPosition(), Vector4D(0, 1, 0, 1));
}

TEST(Matrix4D, AxisRotationTurnsTheOrientationAndKeepsThePosition) {
    Matrix4D placement = Matrix4D::getI4();
    placement.setPosition(5, 6, 7);
    placement.rotULocal(Vector4D::axisZ, pi / 2);
    Matrix4D expected = Matrix4D::getRz(pi / 2);
    expected.setPosition(5, 6, 7);
    expectMatrixNear(placement, expected, 1e-6f);

    // A general axis: the axis itself stays, a perpendicular vector turns by the angle.
    Vector4D axis(1, 2, 2, 0);
    axis.normalize3D();
    Matrix4D turn = Matrix4D::getI4();
    turn.rotULocal(axis, 0.9f);
    expectVectorNear(turn * axis, axis);
    const Vector4D perpendicular(2, -1, 0, 0);
    const Vector4D turned = turn * perpendicular;
    EXPECT_NEAR(turned.scal3D(perpendicular) / perpendicular.scal3D(perpendicular), std::cos(0.9f), 1e-5f);
    EXPECT_GT(perpendicular.pvect3D(turned).scal3D(axis), 0);

    // The block is turned from the left: R times the existing orientation.
    Matrix4D oriented = Matrix4D::getRx(0.4f);
    oriented.rotULocal(Vector4D::axisY, 0.6f);
    expectMatrixNear(oriented, Matrix4D::getRy(0.6f) * Matrix4D::getRx(0.4f), 1e-6f);

    Matrix4D byVector = Matrix4D::getI4();
    byVector.setPosition(5, 6, 7);
    byVector.rotRLocal(Vector4D(0, 0, pi / 2, 0));
    expectMatrixNear(byVector, expected, 1e-6f);
}

void expectRightHandedOrthonormal(const Matrix4D& basis) {
    const Vector4D a = basis.getColumn(0);
    const Vector4D b = basis.getColumn(1);
    const Vector4D c = basis.getColumn(2);
    EXPECT_NEAR(a.norm3D(), 1, 1e-6f);
    EXPECT_NEAR(b.norm3D(), 1, 1e-6f);
    EXPECT_NEAR(c.norm3D(), 1, 1e-6f);
    EXPECT_NEAR(a.scal3D(b), 0, 1e-6f);
    EXPECT_NEAR(a.scal3D(c), 0, 1e-6f);
    EXPECT_NEAR(b.scal3D(c), 0, 1e-6f);
    EXPECT_NEAR(a.pvect3D(b).scal3D(c), 1, 1e-6f);
    expectVectorNear(basis.getColumn(3), Vector4D::axisW, 0);
}

TEST(Matrix4D, BasisFromAnAxis) {
    Matrix4D basis;
    EXPECT_TRUE(basis.setBaseMatrixXAxis(Vector4D(2, 0, 0, 0)));
    expectMatrixNear(basis, Matrix4D::getI4(), 0);
    EXPECT_TRUE(basis.setBaseMatrixXAxis(Vector4D::axisY));
    expectMatrixNear(basis, Matrix4D(Vector4D::axisY, Vector4D::axisZ, Vector4D::axisX, Vector4D::axisW), 0);

    for (const Vector4D& axis :
         {Vector4D(1, 1, 0, 0), Vector4D(0.2f, -3, 1, 0), Vector4D(1, 0, 2, 0), Vector4D(-1, 0, 0, 0)}) {
        SCOPED_TRACE(::testing::Message() << axis);
        EXPECT_TRUE(basis.setBaseMatrixXAxis(axis));
        Vector4D expectedX = axis;
        expectedX.normalize3D();
        expectVectorNear(basis.getColumn(0), expectedX, 1e-6f);
        expectRightHandedOrthonormal(basis);
    }

    Matrix4D untouched = rigidPlacement();
    EXPECT_FALSE(untouched.setBaseMatrixXAxis(Vector4D(0.00001f, 0, 0, 0)));
    // Only w set: no direction to build on.
    EXPECT_FALSE(untouched.setBaseMatrixXAxis(Vector4D(0, 0, 0, 1)));
    expectMatrixNear(untouched, rigidPlacement(), 0);
}

TEST(Matrix4D, EnlargeScalesOnlyTheOrientationBlock) {
    Matrix4D placement = rigidPlacement();
    const Matrix4D before = placement;
    placement.enlarge(3);
    for (int i = 0; i < 16; ++i) {
        const bool inBlock = i < 11 && i % 4 != 3;
        EXPECT_FLOAT_EQ(placement.m[i], inBlock ? before.m[i] * 3 : before.m[i]) << i;
    }
}

TEST(Matrix4D, PositionAndTranslation) {
    Matrix4D matrix;
    matrix.setPosition(1, 2, 3);
    expectVectorNear(matrix.getPosition(), Vector4D(1, 2, 3, 0), 0);
    matrix.translate3D(Vector4D(10, 20, 30, 7));
    expectVectorNear(matrix.getPosition(), Vector4D(11, 22, 33, 1), 0);
    matrix.setPosition(Vector4D(4, 5, 6, 2));
    expectVectorNear(matrix.getPosition(), Vector4D(4, 5, 6, 2), 0);
}

TEST(Matrix4D, PerspectiveProjectionLayout) {
    Matrix4D projection = rigidPlacement();
    projection.setProjection(pi / 4, 1.5f, 0.5f, 300);
    EXPECT_FLOAT_EQ(projection.m[0], 1);
    EXPECT_FLOAT_EQ(projection.m[5], 1.5f);
    EXPECT_FLOAT_EQ(projection.m[10], -300.5f / 299.5f);
    EXPECT_FLOAT_EQ(projection.m[14], -300.0f / 299.5f);
    EXPECT_EQ(projection.m[11], -1);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) {
        EXPECT_EQ(projection.m[i], 0) << "element m[" << i << "]";
    }

    // Depth: near maps to -1 and far to +1 after the division by w.
    const Vector4D nearPoint = projection * Vector4D(0, 0, -0.5f, 1);
    const Vector4D farPoint = projection * Vector4D(0, 0, -300, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-5f);

    Matrix4D degenerate;
    degenerate.setProjection(pi / 4, 1, 2, 2);
    EXPECT_FLOAT_EQ(degenerate.m[10], -3);
    EXPECT_FLOAT_EQ(degenerate.m[14], -8);
}

TEST(Matrix4D, Mul3KeepsRowThreeAndColumnThreeOfTheRightOperand) {
    const Matrix4D a = Matrix4D::getRz(0.6f);
    Matrix4D b = Matrix4D::getRx(0.2f);
    b.setPosition(Vector4D(7, 8, 9, 2));
    b.setLine(3, Vector4D(0.1f, 0.2f, 0.3f, 2));
    const Matrix4D product = a.mul3(b);
    const Matrix4D full = a * b;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const int i = 4 * c + r;
            EXPECT_FLOAT_EQ(product.m[i], (r < 3 && c < 3) ? full.m[i] : b.m[i]) << i;
        }
    }
}

TEST(Matrix4D, ElementWiseArithmetic) {
    const Matrix4D a = rigidPlacement();
    const Matrix4D b = Matrix4D::getRy(0.3f);
    const Matrix4D sum = a + b;
    const Matrix4D difference = a - b;
    const Matrix4D scaled = a * 2;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(sum.m[i], a.m[i] + b.m[i]);
        EXPECT_FLOAT_EQ(difference.m[i], a.m[i] - b.m[i]);
        EXPECT_FLOAT_EQ(scaled.m[i], a.m[i] * 2);
    }
    Matrix4D accumulated = a;
    accumulated += b;
    accumulated -= b;
    accumulated *= 2;
    expectMatrixNear(accumulated, scaled);
}

TEST(Matrix4D, RowOperationsWorkOnRows) {
    Matrix4D matrix = fromRows(Vector4D(1, 2, 3, 4), Vector4D(5, 6, 7, 8), Vector4D(9, 10, 11, 12),
                               Vector4D(13, 14, 15, 16));
    matrix.exchangeLines(0, 2);
    expectVectorNear(matrix.getLine(0), Vector4D(9, 10, 11, 12), 0);
    expectVectorNear(matrix.getLine(2), Vector4D(1, 2, 3, 4), 0);
    matrix.mulLine(1, 2);
    expectVectorNear(matrix.getLine(1), Vector4D(10, 12, 14, 16), 0);
    matrix.addMulLineToLine(-1, 2, 3);
    expectVectorNear(matrix.getLine(3), Vector4D(12, 12, 12, 12), 0);
    const Matrix4D before = matrix;
    matrix.exchangeLines(0, 4);
    matrix.mulLine(-1, 0);
    matrix.addMulLineToLine(1, 5, 0);
    expectMatrixNear(matrix, before, 0);
}

TEST(Matrix4D, InverseOfARigidPlacementIsTransposedRotationAndBackTranslation) {
    const Matrix4D placement = rigidPlacement();
    Matrix4D inverse;
    ASSERT_TRUE(placement.invert(inverse));

    Matrix4D expected;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            expected.m[4 * c + r] = placement.m[4 * r + c];
        }
    }
    expected.m[15] = 1;
    const Vector4D back = expected * (placement.getPosition() * -1.0f);
    expected.setPosition(back.x, back.y, back.z);
    expectMatrixNear(inverse, expected);
    expectMatrixNear(placement * inverse, Matrix4D::getI4());
}

TEST(Matrix4D, InversionPivotsAndHandlesGeneralMatrices) {
    // A zero on the diagonal needs a row exchange.
    const Matrix4D permutation =
        fromRows(Vector4D(0, 1, 0, 0), Vector4D(0, 0, 2, 0), Vector4D(4, 0, 0, 0), Vector4D(0, 0, 0, 1));
    Matrix4D inverse;
    ASSERT_TRUE(permutation.invert(inverse));
    expectMatrixNear(permutation * inverse, Matrix4D::getI4(), 1e-6f);

    Matrix4D projection;
    projection.setProjection(0.6f, 1.3f, 0.5f, 300);
    ASSERT_TRUE(projection.invert(inverse));
    expectMatrixNear(inverse * projection, Matrix4D::getI4(), 1e-4f);
}

TEST(Matrix4D, InversionOfASingularMatrixFails) {
    Matrix4D zeroColumn = rigidPlacement();
    zeroColumn.setColumn(1, Vector4D());
    Matrix4D result;
    EXPECT_FALSE(zeroColumn.invert(result));
    Matrix4D twoEqualRows = rigidPlacement();
    twoEqualRows.setLine(2, twoEqualRows.getLine(0));
    EXPECT_FALSE(twoEqualRows.invert(result));
    EXPECT_FALSE(Matrix4D().invert(result));

    Matrix4D work = Matrix4D::getI4();
    EXPECT_FALSE(work.normalisePivot(4, result));
    EXPECT_FALSE(work.cleanFromPivot(4, result));
}

TEST(Matrix4D, SaveWritesRowByRowAndLoadReadsItBack) {
    const Matrix4D matrix(Vector4D(1, 2, 3, 4), Vector4D(5, 6, 7, 8), Vector4D(9, 10, 11, 12),
                          Vector4D(13, 14, 15, 16));
    std::ostringstream out;
    EXPECT_TRUE(matrix.save(out));
    EXPECT_EQ(out.str(), "1\n5\n9\n13\n\n2\n6\n10\n14\n\n3\n7\n11\n15\n\n4\n8\n12\n16\n\n");

    Matrix4D placement = rigidPlacement();
    placement.m[3] = 1.0f / 3.0f;
    placement.m[7] = -1234.5678f;
    placement.m[11] = 1e-7f;
    std::stringstream text;
    ASSERT_TRUE(placement.save(text));
    Matrix4D back;
    ASSERT_TRUE(back.load(text));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(back.m[i], placement.m[i], std::fabs(placement.m[i]) * 1e-5f) << i;
    }
}

TEST(Matrix4D, LoadReadsRowsFromAnyWhitespace) {
    std::istringstream in("1 2 3 4\t5 6 7 8\n9 10 11 12 13 14 15 16");
    Matrix4D matrix;
    ASSERT_TRUE(matrix.load(in));
    expectVectorNear(matrix.getLine(0), Vector4D(1, 2, 3, 4), 0);
    expectVectorNear(matrix.getLine(3), Vector4D(13, 14, 15, 16), 0);

    std::istringstream truncated("1 2 3 4 5 6");
    Matrix4D kept = rigidPlacement();
    EXPECT_FALSE(kept.load(truncated));
    expectMatrixNear(kept, rigidPlacement(), 0);
}

TEST(Matrix4D, TextOutputFormats) {
    const Matrix4D matrix(Vector4D(1, 2, 3, 4), Vector4D(5, 6, 7, 8), Vector4D(9, 10, 11, 12),
                          Vector4D(13, 14, 15, 16));
    const std::string rows = "\tm[0,0]= 1\tm[1,0]= 5\tm[2,0]= 9\tm[3,0]= 13\n"
                             "\tm[0,1]= 2\tm[1,1]= 6\tm[2,1]= 10\tm[3,1]= 14\n"
                             "\tm[0,2]= 3\tm[1,2]= 7\tm[2,2]= 11\tm[3,2]= 15\n"
                             "\tm[0,3]= 4\tm[1,3]= 8\tm[2,3]= 12\tm[3,3]= 16\n";
    std::ostringstream streamed;
    streamed << matrix;
    EXPECT_EQ(streamed.str(), "\n" + rows + "\n");

    CoutCapture capture;
    matrix.dump();
    EXPECT_EQ(capture.text(), rows + "\n");
    capture.clear();
    const int32_t before = Matrix4D::countInstance;
    Matrix4D::addInstance(nullptr);
    EXPECT_EQ(capture.text(), "instances of Matrices: " + std::to_string(before + 1) + "\n");
    Matrix4D::subInstance(nullptr);
    EXPECT_EQ(Matrix4D::countInstance, before);
}

} // namespace
