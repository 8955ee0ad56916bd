#include "geometry/Cylinder.h"

#include <cmath>
#include <numbers>

#include "geometry/Circle.h"

namespace korvum {

namespace {
// The placement at `from` whose local z axis points along to - from.
Matrix4D orientedAlong(const Vector4D& from, const Vector4D& to) {
    const Vector4D d = to - from;
    const double length = d.norm3D();
    Matrix4D placement;
    placement.setI4();
    if (length > 0.0) {
        const double h = std::sqrt(static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z);
        double angleX = h != 0.0 ? -std::asin(d.y / h) : 0.0;
        if (d.z < 0.0f) {
            angleX = std::numbers::pi - angleX;
        }
        const double angleY = std::asin(d.x / length);
        placement.rotY(static_cast<float>(angleY));
        placement.rotX(static_cast<float>(angleX));
    }
    placement.setPosition(from);
    return placement;
}
} // namespace

Cylinder::Cylinder(const Vector4D& base, float length, float radius)
    : base(base), length(length), radiusStart(radius), radiusEnd(radius), closed(true) {
    matrix = positioned(base);
}

Cylinder::Cylinder(const Vector4D& from, const Vector4D& to, float radius)
    : Cylinder(from, to, radius, radius, true) {}

Cylinder::Cylinder(const Vector4D& from, const Vector4D& to, float radiusStart, float radiusEnd, bool closed)
    : base(from), length((to - from).norm3D()), radiusStart(radiusStart), radiusEnd(radiusEnd),
      closed(closed) {
    matrix = orientedAlong(from, to);
}

void Cylinder::includeShape(Shape* shape, const Material* material) const {
    Circle cap(base, radiusStart);
    cap.setDivision(division);
    cap.setOutward(false);
    cap.setMatrix(matrix);
    cap.includeShape(shape, material);
    if (closed) {
        cap.setCenter(place(0.0, 0.0, length));
        cap.setRadius(radiusEnd);
        cap.setOutward(true);
        cap.includeShape(shape, material);
    }
    includeBody(shape, material);
}

void Cylinder::includeBody(Shape* shape, const Material* material) const {
    const float step = static_cast<float>(2.0 * std::numbers::pi / division);
    auto onRing = [this, step](float radius, int j, double z) {
        const double angle = static_cast<float>(j) * step;
        return place(radius * std::cos(angle), radius * std::sin(angle), z);
    };
    for (int j = 0; j < division; ++j) {
        const int next = (j + 1) % division;
        const Vector4D p0 = onRing(radiusStart, j, 0.0);
        const Vector4D p1 = onRing(radiusStart, next, 0.0);
        const Vector4D q0 = onRing(radiusEnd, j, length);
        const Vector4D q1 = onRing(radiusEnd, next, length);
        if (outward) {
            shape->addQuad(p0, p1, q1, q0, material, false, nullptr, nullptr, nullptr, nullptr);
        } else {
            shape->addQuad(p0, q0, q1, p1, material, false, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

} // namespace korvum
