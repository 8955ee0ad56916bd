#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

class Matrix4D;

// Four single-precision components. Points carry w = 1 and directions w = 0; the 3D
// operations below work on x, y, z only and leave w alone.
class Vector4D {
public:
    constexpr Vector4D() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4D(const Vector4D&) = default;
    // Not defaulted: a defaulted virtual destructor would be implicitly constexpr, which GCC 12
    // rejects for vectors in initializer lists. Inline, so that temporaries cost no call.
    virtual ~Vector4D() {}

    // Vectors made one by one on the heap (the shared points of a model, normals, a triangle's own
    // corners) come from a pool of blocks of their size (see Vector4D.cpp); arrays and containers
    // use the global allocator.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    Vector4D& operator=(const Vector4D&) = default;
    // Copies four consecutive floats.
    Vector4D& operator=(const float* values);
    void copyBase(const float* values);

    void setCoord(float x, float y, float z, float w);
    void setNull();
    // Component i (0 = x ... 3 = w); an index outside 0..3 is ignored, respectively reads 0.
    void setValue(float v, int i);
    float getValue(int i) const;

    void add(float dx, float dy, float dz, float dw);
    Vector4D operator+(const Vector4D& b) const;
    Vector4D operator-(const Vector4D& b) const;
    Vector4D& operator+=(const Vector4D& b);
    Vector4D& operator-=(const Vector4D& b);
    Vector4D operator*(float f) const;
    Vector4D& operator*=(float f);
    Vector4D& operator/=(float f);
    // this = M * this, over all four components.
    Vector4D& operator*=(const Matrix4D& M);

    // Cross product of the x, y, z parts; w of the result is 0.
    Vector4D pvect3D(const Vector4D& b) const;
    float scal3D(const Vector4D& b) const;
    float norm3D() const;
    // Divides x, y, z by the 3D norm; a zero norm leaves the vector unchanged.
    void normalize3D();
    void minimize(const Vector4D& b);
    void maximize(const Vector4D& b);

    // Every component within [-0.0001, 0.0001].
    bool isNull() const;
    // Relative comparison: unequal as soon as |a_i / b_i - 1| > 0.0001 for a component.
    // A not-a-number quotient (both components 0) does not make the vectors unequal.
    bool operator==(const Vector4D& b) const;

    // x, y, z rounded down; w unchanged.
    void floor();
    // x, y, z become the largest multiple of b not above them; b = 0 changes nothing.
    void floorBase(int b);
    void floorBase(unsigned int b);
    void floorBase(float b);
    // x, y, z become their position inside the cell of size b, as a fraction in [0, 1).
    void fractBase(int b);
    void fractBase(unsigned int b);
    void fractBase(float b);

    void dump() const;
    virtual bool save(std::ostream& out) const;
    virtual bool load(std::istream& in);

    // Diagnostic instance counting; the constructors do not call these.
    static void addInstance(Vector4D* v);
    static void subInstance(Vector4D* v);

    static const Vector4D axisX;
    static const Vector4D axisY;
    static const Vector4D axisZ;
    static const Vector4D axisW;
    static int32_t countInstance;

    float x;
    float y;
    float z;
    float w;
};

std::ostream& operator<<(std::ostream& out, const Vector4D& v);

// The arithmetic is defined here so that it is inlined in the geometry loops.

inline void Vector4D::setCoord(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
}

inline void Vector4D::setNull() {
    setCoord(0.0f, 0.0f, 0.0f, 0.0f);
}

inline void Vector4D::add(float dx, float dy, float dz, float dw) {
    x += dx;
    y += dy;
    z += dz;
    w += dw;
}

inline Vector4D Vector4D::operator+(const Vector4D& b) const {
    return {x + b.x, y + b.y, z + b.z, w + b.w};
}

inline Vector4D Vector4D::operator-(const Vector4D& b) const {
    return {x - b.x, y - b.y, z - b.z, w - b.w};
}

inline Vector4D& Vector4D::operator+=(const Vector4D& b) {
    add(b.x, b.y, b.z, b.w);
    return *this;
}

inline Vector4D& Vector4D::operator-=(const Vector4D& b) {
    add(-b.x, -b.y, -b.z, -b.w);
    return *this;
}

inline Vector4D Vector4D::operator*(float f) const {
    return {x * f, y * f, z * f, w * f};
}

inline Vector4D& Vector4D::operator*=(float f) {
    setCoord(x * f, y * f, z * f, w * f);
    return *this;
}

inline Vector4D& Vector4D::operator/=(float f) {
    setCoord(x / f, y / f, z / f, w / f);
    return *this;
}

inline Vector4D Vector4D::pvect3D(const Vector4D& b) const {
    return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x, 0.0f};
}

inline float Vector4D::scal3D(const Vector4D& b) const {
    return x * b.x + y * b.y + z * b.z;
}

inline float Vector4D::norm3D() const {
    const float sum = x * x + y * y + z * z;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

inline void Vector4D::normalize3D() {
    const float n = norm3D();
    if (n == 0.0f) {
        return;
    }
    x /= n;
    y /= n;
    z /= n;
}

inline void Vector4D::minimize(const Vector4D& b) {
    setCoord(std::fmin(x, b.x), std::fmin(y, b.y), std::fmin(z, b.z), std::fmin(w, b.w));
}

inline void Vector4D::maximize(const Vector4D& b) {
    setCoord(std::fmax(x, b.x), std::fmax(y, b.y), std::fmax(z, b.z), std::fmax(w, b.w));
}
