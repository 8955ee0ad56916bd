#pragma once

#include "foundation/Vector4D.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// Sixteen single-precision floats in column-major order: the element in row r and column c
// is m[4c + r]. Matrices apply to column vectors (M * v); the translation of a placement is
// column 3 (m[12], m[13], m[14]). A new matrix is all zeros.
class Matrix4D {
public:
    Matrix4D();
    // Columns 0 to 3.
    Matrix4D(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d);
    Matrix4D(const Matrix4D&) = default;
    virtual ~Matrix4D() = default;
    Matrix4D& operator=(const Matrix4D&) = default;

    void setI4();
    static Matrix4D getI4();

    static Matrix4D getRx(float a);
    static Matrix4D getRy(float a);
    static Matrix4D getRz(float a);
    // this = R * this: the translation column turns as well.
    void rotX(float a);
    void rotY(float a);
    void rotZ(float a);
    // Turns the upper-left 3x3 block about the unit axis u; the translation stays.
    void rotULocal(const Vector4D& u, float a);
    // r is a rotation vector: axis times angle.
    void rotRLocal(const Vector4D& r);
    // Orthonormal right-handed basis whose first column is v normalised; false for a null v.
    bool setBaseMatrixXAxis(const Vector4D& v);
    // Scales the upper-left 3x3 block.
    void enlarge(float f);

    void setPosition(float x, float y, float z);
    void setPosition(const Vector4D& p);
    Vector4D getPosition() const;
    // Adds t's x, y, z to the translation and sets m[15] to 1.
    void translate3D(const Vector4D& t);

    // Perspective projection; a is the half-angle of the horizontal field of view and ratio
    // scales the vertical axis. far equal to near is taken as 2 * near.
    void setProjection(float a, float ratio, float nearPlane, float farPlane);

    Vector4D operator*(const Vector4D& v) const;
    Matrix4D operator*(const Matrix4D& b) const;
    // Upper-left 3x3 of this * b; row 3 and column 3 come from b.
    Matrix4D mul3(const Matrix4D& b) const;
    Matrix4D operator+(const Matrix4D& b) const;
    Matrix4D operator-(const Matrix4D& b) const;
    Matrix4D& operator+=(const Matrix4D& b);
    Matrix4D& operator-=(const Matrix4D& b);
    Matrix4D operator*(float f) const;
    Matrix4D& operator*=(float f);

    // Gauss-Jordan inversion with partial pivoting; false for a singular matrix.
    bool invert(Matrix4D& result) const;
    // Row operations (all four columns); indices outside 0..3 are ignored.
    void exchangeLines(int i, int j);
    void mulLine(int i, float f);
    void addMulLineToLine(float f, int src, int dst);
    // The two steps of the inversion, applied to this and to other alike.
    bool cleanFromPivot(int p, Matrix4D& other);
    bool normalisePivot(int p, Matrix4D& other);

    // Column and row access with all four components; indices outside 0..3 are ignored,
    // respectively read as the zero vector.
    void setColumn(int c, const Vector4D& v);
    Vector4D getColumn(int c) const;
    void setLine(int r, const Vector4D& v);
    Vector4D getLine(int r) const;
    void setColumns(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d);
    void setLines(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d);

    void dump() const;
    // Each row as "\tm[c,r]= element" for the four columns, then a line feed.
    std::string rowsText() const;
    // Row by row, one number per line, an empty line after each row.
    virtual bool save(std::ostream& out) const;
    // Sixteen numbers row by row; the matrix is left unchanged when reading fails.
    virtual bool load(std::istream& in);

    static void addInstance(Matrix4D* m);
    static void subInstance(Matrix4D* m);
    static int32_t countInstance;

    float m[16];
};

std::ostream& operator<<(std::ostream& out, const Matrix4D& m);
