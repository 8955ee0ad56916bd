#include "foundation/Vector4D.h"

#include "foundation/BlockPool.h"
#include "foundation/Log.h"
#include "foundation/Matrix4D.h"

#include <cmath>
#include <iostream>

using korvum::Log;

// Constant-initialised, so they are ready for every static initialiser of the program.
constinit const Vector4D Vector4D::axisX{1.0f, 0.0f, 0.0f, 0.0f};
constinit const Vector4D Vector4D::axisY{0.0f, 1.0f, 0.0f, 0.0f};
constinit const Vector4D Vector4D::axisZ{0.0f, 0.0f, 1.0f, 0.0f};
constinit const Vector4D Vector4D::axisW{0.0f, 0.0f, 0.0f, 1.0f};
int32_t Vector4D::countInstance = 0;

void* Vector4D::operator new(std::size_t bytes) {
    return poolOf<Vector4D>().allocate(bytes);
}

void Vector4D::operator delete(void* block, std::size_t bytes) {
    poolOf<Vector4D>().deallocate(block, bytes);
}

namespace {

constexpr float nullTolerance = 0.0001f;
constexpr float equalityTolerance = 0.0001f;

// Largest multiple of base not above c.
float floorToBase(float c, float base) {
    return std::floor(c / base) * base;
}

// Position of c inside its cell of size base, as a fraction in [0, 1).
float fractOfBase(float c, float base) {
    return c / base - std::floor(c / base);
}

// True when a and b differ by more than the relative tolerance. Written with "greater
// than" on purpose: a not-a-number quotient (0 / 0) compares false and keeps the pair equal.
bool differRelatively(float a, float b) {
    return std::fabs(a / b - 1.0f) > equalityTolerance;
}

} // namespace

Vector4D& Vector4D::operator=(const float* values) {
    copyBase(values);
    return *this;
}

void Vector4D::copyBase(const float* values) {
    setCoord(values[0], values[1], values[2], values[3]);
}

void Vector4D::setValue(float v, int i) {
    switch (i) {
    case 0:
        x = v;
        break;
    case 1:
        y = v;
        break;
    case 2:
        z = v;
        break;
    case 3:
        w = v;
        break;
    default:
        break;
    }
}

float Vector4D::getValue(int i) const {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        return 0.0f;
    }
}

Vector4D& Vector4D::operator*=(const Matrix4D& M) {
    *this = M * *this;
    return *this;
}

bool Vector4D::isNull() const {
    for (float c : {x, y, z, w}) {
        if (!(c >= -nullTolerance && c <= nullTolerance)) {
            return false;
        }
    }
    return true;
}

bool Vector4D::operator==(const Vector4D& b) const {
    return !(differRelatively(x, b.x) || differRelatively(y, b.y) || differRelatively(z, b.z) ||
             differRelatively(w, b.w));
}

void Vector4D::floor() {
    x = std::floor(x);
    y = std::floor(y);
    z = std::floor(z);
}

void Vector4D::floorBase(int b) {
    floorBase(static_cast<float>(b));
}

void Vector4D::floorBase(unsigned int b) {
    floorBase(static_cast<float>(b));
}

void Vector4D::floorBase(float b) {
    if (b == 0.0f) {
        return;
    }
    x = floorToBase(x, b);
    y = floorToBase(y, b);
    z = floorToBase(z, b);
}

void Vector4D::fractBase(int b) {
    fractBase(static_cast<float>(b));
}

void Vector4D::fractBase(unsigned int b) {
    fractBase(static_cast<float>(b));
}

void Vector4D::fractBase(float b) {
    if (b == 0.0f) {
        return;
    }
    x = fractOfBase(x, b);
    y = fractOfBase(y, b);
    z = fractOfBase(z, b);
}

void Vector4D::dump() const {
    Log line;
    for (int i = 0; i < 4; ++i) {
        line << "v[" << i << "]=" << getValue(i) << '\t';
    }
}

bool Vector4D::save(std::ostream& out) const {
    for (int i = 0; i < 4; ++i) {
        out << static_cast<double>(getValue(i)) << '\t' << std::endl;
    }
    return !out.fail();
}

bool Vector4D::load(std::istream& in) {
    float values[4];
    if (!(in >> values[0] >> values[1] >> values[2] >> values[3])) {
        return false;
    }
    copyBase(values);
    return true;
}

void Vector4D::addInstance(Vector4D*) {
    ++countInstance;
    Log() << "instances of Vectors: " << countInstance;
}

void Vector4D::subInstance(Vector4D*) {
    --countInstance;
    Log() << "instances of Vectors: " << countInstance;
}

std::ostream& operator<<(std::ostream& out, const Vector4D& v) {
    for (int i = 0; i < 4; ++i) {
        out << "\tv[" << i << "]= " << v.getValue(i);
    }
    return out;
}
