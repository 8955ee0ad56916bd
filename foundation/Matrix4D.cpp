#include "foundation/Matrix4D.h"

#include "foundation/Log.h"

#include <cmath>
#include <iostream>
#include <sstream>

using korvum::Log;

int32_t Matrix4D::countInstance = 0;

namespace {

bool isIndex(int i) {
    return i >= 0 && i < 4;
}

struct CosSin {
    float c;
    float s;
};

// Cosine and sine computed in double precision, used as floats.
CosSin cosSin(float a) {
    const double angle = a;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// out(r, c) = sum over k < depth of a(r, k) * b(k, c), for c < columns and r < depth; the
// other elements of out are left as they are. Column c of the product is a combination of
// the columns of a, which the compiler turns into four-wide arithmetic.
template <int columns, int depth> void multiplyColumns(const float* a, const float* b, float* out) {
    for (int c = 0; c < columns; ++c) {
        float column[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < depth; ++k) {
            const float factor = b[4 * c + k];
            for (int r = 0; r < 4; ++r) {
                column[r] += a[4 * k + r] * factor;
            }
        }
        for (int r = 0; r < depth; ++r) {
            out[4 * c + r] = column[r];
        }
    }
}

} // namespace

Matrix4D::Matrix4D() : m{} {}

Matrix4D::Matrix4D(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d) : m{} {
    setColumns(a, b, c, d);
}

void Matrix4D::setI4() {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

Matrix4D Matrix4D::getI4() {
    Matrix4D identity;
    identity.setI4();
    return identity;
}

Matrix4D Matrix4D::getRx(float a) {
    const auto [c, s] = cosSin(a);
    Matrix4D r = getI4();
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4D Matrix4D::getRy(float a) {
    const auto [c, s] = cosSin(a);
    Matrix4D r = getI4();
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Matrix4D Matrix4D::getRz(float a) {
    const auto [c, s] = cosSin(a);
    Matrix4D r = getI4();
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

void Matrix4D::rotX(float a) {
    const auto [c, s] = cosSin(a);
    for (int k = 0; k < 4; ++k) {
        const float r1 = m[4 * k + 1];
        const float r2 = m[4 * k + 2];
        m[4 * k + 1] = c * r1 - s * r2;
        m[4 * k + 2] = s * r1 + c * r2;
    }
}

void Matrix4D::rotY(float a) {
    const auto [c, s] = cosSin(a);
    for (int k = 0; k < 4; ++k) {
        const float r0 = m[4 * k];
        const float r2 = m[4 * k + 2];
        m[4 * k] = c * r0 + s * r2;
        m[4 * k + 2] = -s * r0 + c * r2;
    }
}

void Matrix4D::rotZ(float a) {
    const auto [c, s] = cosSin(a);
    for (int k = 0; k < 4; ++k) {
        const float r0 = m[4 * k];
        const float r1 = m[4 * k + 1];
        m[4 * k] = c * r0 - s * r1;
        m[4 * k + 1] = s * r0 + c * r1;
    }
}

void Matrix4D::rotULocal(const Vector4D& u, float a) {
    const auto [c, s] = cosSin(a);
    const float t = 1.0f - c;
    const float x = u.x;
    const float y = u.y;
    const float z = u.z;
    const float r[3][3] = {
        {t * x * x + c, t * x * y - s * z, t * x * z + s * y},
        {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
        {t * x * z - s * y, t * y * z + s * x, t * z * z + c},
    };
    for (int k = 0; k < 3; ++k) {
        const float col[3] = {m[4 * k], m[4 * k + 1], m[4 * k + 2]};
        for (int row = 0; row < 3; ++row) {
            m[4 * k + row] = r[row][0] * col[0] + r[row][1] * col[1] + r[row][2] * col[2];
        }
    }
}

void Matrix4D::rotRLocal(const Vector4D& r) {
    Vector4D axis = r;
    axis.normalize3D();
    rotULocal(axis, r.norm3D());
}

bool Matrix4D::setBaseMatrixXAxis(const Vector4D& v) {
    // A vector whose x, y, z part is null has no direction, whatever its w.
    if (Vector4D(v.x, v.y, v.z, 0.0f).isNull()) {
        return false;
    }
    Vector4D x = v;
    x.normalize3D();
    Vector4D a;
    Vector4D b;
    if (x == Vector4D::axisX) {
        a = Vector4D::axisY;
        b = Vector4D::axisZ;
    } else if (x == Vector4D::axisY) {
        a = Vector4D::axisZ;
        b = Vector4D::axisX;
    } else if (x == Vector4D::axisZ) {
        a = Vector4D::axisX;
        b = Vector4D::axisY;
    } else {
        if (x.y != 0.0f) {
            a = Vector4D(1.0f, -x.x / x.y, 0.0f, 0.0f);
        } else if (x.z != 0.0f) {
            a = Vector4D(1.0f, 0.0f, -x.x / x.z, 0.0f);
        } else {
            // Along the x axis but not equal to axisX (negative, or a non-zero w).
            a = Vector4D::axisY;
        }
        b = x.pvect3D(a);
        a.normalize3D();
        b.normalize3D();
    }
    setColumns(x, a, b, Vector4D::axisW);
    return true;
}

void Matrix4D::enlarge(float f) {
    for (int k = 0; k < 3; ++k) {
        for (int row = 0; row < 3; ++row) {
            m[4 * k + row] *= f;
        }
    }
}

void Matrix4D::setPosition(float x, float y, float z) {
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void Matrix4D::setPosition(const Vector4D& p) {
    setColumn(3, p);
}

Vector4D Matrix4D::getPosition() const {
    return getColumn(3);
}

void Matrix4D::translate3D(const Vector4D& t) {
    m[12] += t.x;
    m[13] += t.y;
    m[14] += t.z;
    m[15] = 1.0f;
}

void Matrix4D::setProjection(float a, float ratio, float nearPlane, float farPlane) {
    if (farPlane == nearPlane) {
        farPlane = 2.0f * nearPlane;
    }
    const double t = std::tan(static_cast<double>(a));
    for (float& element : m) {
        element = 0.0f;
    }
    m[0] = static_cast<float>(1.0 / t);
    m[5] = static_cast<float>(ratio / t);
    m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[14] = (farPlane * -2.0f) * nearPlane / (farPlane - nearPlane);
    m[11] = -1.0f;
}

Vector4D Matrix4D::operator*(const Vector4D& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4D Matrix4D::operator*(const Matrix4D& b) const {
    Matrix4D product;
    multiplyColumns<4, 4>(m, b.m, product.m);
    return product;
}

Matrix4D Matrix4D::mul3(const Matrix4D& b) const {
    Matrix4D product = b;
    multiplyColumns<3, 3>(m, b.m, product.m);
    return product;
}

Matrix4D Matrix4D::operator+(const Matrix4D& b) const {
    Matrix4D sum = *this;
    sum += b;
    return sum;
}

Matrix4D Matrix4D::operator-(const Matrix4D& b) const {
    Matrix4D difference = *this;
    difference -= b;
    return difference;
}

Matrix4D& Matrix4D::operator+=(const Matrix4D& b) {
    for (int i = 0; i < 16; ++i) {
        m[i] += b.m[i];
    }
    return *this;
}

Matrix4D& Matrix4D::operator-=(const Matrix4D& b) {
    for (int i = 0; i < 16; ++i) {
        m[i] -= b.m[i];
    }
    return *this;
}

Matrix4D Matrix4D::operator*(float f) const {
    Matrix4D scaled = *this;
    scaled *= f;
    return scaled;
}

Matrix4D& Matrix4D::operator*=(float f) {
    for (float& element : m) {
        element *= f;
    }
    return *this;
}

bool Matrix4D::invert(Matrix4D& result) const {
    Matrix4D work = *this;
    result.setI4();
    for (int p = 0; p < 4; ++p) {
        if (!work.normalisePivot(p, result)) {
            return false;
        }
        work.cleanFromPivot(p, result);
    }
    return true;
}

void Matrix4D::exchangeLines(int i, int j) {
    if (!isIndex(i) || !isIndex(j) || i == j) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const float kept = m[4 * c + i];
        m[4 * c + i] = m[4 * c + j];
        m[4 * c + j] = kept;
    }
}

void Matrix4D::mulLine(int i, float f) {
    if (!isIndex(i)) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        m[4 * c + i] *= f;
    }
}

void Matrix4D::addMulLineToLine(float f, int src, int dst) {
    if (!isIndex(src) || !isIndex(dst)) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        m[4 * c + dst] += f * m[4 * c + src];
    }
}

bool Matrix4D::cleanFromPivot(int p, Matrix4D& other) {
    if (!isIndex(p)) {
        return false;
    }
    for (int r = 0; r < 4; ++r) {
        if (r == p) {
            continue;
        }
        const float f = -m[4 * p + r];
        addMulLineToLine(f, p, r);
        other.addMulLineToLine(f, p, r);
    }
    return true;
}

bool Matrix4D::normalisePivot(int p, Matrix4D& other) {
    if (!isIndex(p)) {
        return false;
    }
    int best = p;
    float largest = std::fabs(m[4 * p + p]);
    for (int r = p + 1; r < 4; ++r) {
        const float candidate = std::fabs(m[4 * p + r]);
        if (candidate > largest) {
            largest = candidate;
            best = r;
        }
    }
    if (largest == 0.0f) {
        return false;
    }
    const float pivot = m[4 * p + best];
    exchangeLines(best, p);
    other.exchangeLines(best, p);
    mulLine(p, 1.0f / pivot);
    other.mulLine(p, 1.0f / pivot);
    return true;
}

void Matrix4D::setColumn(int c, const Vector4D& v) {
    if (!isIndex(c)) {
        return;
    }
    m[4 * c] = v.x;
    m[4 * c + 1] = v.y;
    m[4 * c + 2] = v.z;
    m[4 * c + 3] = v.w;
}

Vector4D Matrix4D::getColumn(int c) const {
    if (!isIndex(c)) {
        return {};
    }
    return {m[4 * c], m[4 * c + 1], m[4 * c + 2], m[4 * c + 3]};
}

void Matrix4D::setLine(int r, const Vector4D& v) {
    if (!isIndex(r)) {
        return;
    }
    m[r] = v.x;
    m[r + 4] = v.y;
    m[r + 8] = v.z;
    m[r + 12] = v.w;
}

Vector4D Matrix4D::getLine(int r) const {
    if (!isIndex(r)) {
        return {};
    }
    return {m[r], m[r + 4], m[r + 8], m[r + 12]};
}

void Matrix4D::setColumns(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d) {
    setColumn(0, a);
    setColumn(1, b);
    setColumn(2, c);
    setColumn(3, d);
}

void Matrix4D::setLines(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d) {
    setLine(0, a);
    setLine(1, b);
    setLine(2, c);
    setLine(3, d);
}

namespace {

// Each row r as "\tm[c,r]= element" for the four columns, then a newline.
void writeRows(std::ostream& out, const Matrix4D& matrix) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out << "\tm[" << c << "," << r << "]= " << matrix.m[4 * c + r];
        }
        out << '\n';
    }
}

} // namespace

void Matrix4D::dump() const {
    Log() << rowsText();
}

std::string Matrix4D::rowsText() const {
    std::ostringstream rows;
    writeRows(rows, *this);
    return rows.str();
}

bool Matrix4D::save(std::ostream& out) const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out << static_cast<double>(m[4 * c + r]) << '\n';
        }
        out << '\n';
    }
    out.flush();
    return !out.fail();
}

bool Matrix4D::load(std::istream& in) {
    float values[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!(in >> values[4 * c + r])) {
                return false;
            }
        }
    }
    for (int i = 0; i < 16; ++i) {
        m[i] = values[i];
    }
    return true;
}

void Matrix4D::addInstance(Matrix4D*) {
    ++countInstance;
    Log() << "instances of Matrices: " << countInstance;
}

void Matrix4D::subInstance(Matrix4D*) {
    --countInstance;
    Log() << "instances of Matrices: " << countInstance;
}

std::ostream& operator<<(std::ostream& out, const Matrix4D& matrix) {
    out << '\n';
    writeRows(out, matrix);
    return out << '\n';
}
