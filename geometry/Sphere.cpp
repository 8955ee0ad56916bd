#include "geometry/Sphere.h"

#include <cmath>
#include <numbers>

namespace korvum {

Sphere::Sphere(const Vector4D& center, float radius) : radius(radius) {
    matrix = positioned(center);
}

void Sphere::includeShape(Shape* shape, const Material* material) const {
    if (division <= 1) {
        return;
    }
    const double step = 2.0 * std::numbers::pi / division;
    const double r = radius;
    auto onSphere = [this, r](double polar, double azimuth) {
        return place(r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth),
                     r * std::cos(polar));
    };
    for (int band = 1; band <= division / 2; ++band) {
        const double polarTop = (band - 1) * step;
        const double polarBottom = band * step;
        for (int j = 0; j < division; ++j) {
            const double azimuthStart = j * step;
            const double azimuthEnd = ((j + 1) % division) * step;
            const Vector4D a = onSphere(polarTop, azimuthStart);
            const Vector4D b = onSphere(polarBottom, azimuthStart);
            const Vector4D f = onSphere(polarTop, azimuthEnd);
            const Vector4D e = onSphere(polarBottom, azimuthEnd);
            if (outward) {
                shape->addQuad(a, b, e, f, material, false, nullptr, nullptr, nullptr, nullptr);
            } else {
                shape->addQuad(a, f, e, b, material, false, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }
}

} // namespace korvum
