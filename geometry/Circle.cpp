#include "geometry/Circle.h"

#include <cmath>
#include <numbers>

namespace korvum {

Circle::Circle(const Vector4D& center, float radius) : center(center), radius(radius) {
    matrix = positioned(center);
}

std::unique_ptr<Shape> Circle::createShape() const {
    auto shape = std::make_unique<Shape>();
    includeShape(shape.get());
    return shape;
}

void Circle::includeShape(Shape* shape) const {
    includeShape(shape, nullptr);
}

void Circle::includeShape(Shape* shape, const Material* material) const {
    const float step = static_cast<float>(2.0 * std::numbers::pi / division);
    auto onRim = [this, step](int j) {
        const double angle = static_cast<float>(j) * step;
        return place(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    };
    for (int j = 0; j < division; ++j) {
        const Vector4D p = onRim(j);
        const Vector4D q = onRim((j + 1) % division);
        if (outward) {
            shape->addTriangle(new Triangle(center, p, q, material, nullptr, nullptr, nullptr));
        } else {
            shape->addTriangle(new Triangle(center, q, p, material, nullptr, nullptr, nullptr));
        }
    }
}

void Circle::setCenter(const Vector4D& value) {
    center = value;
    matrix.setPosition(value);
}

} // namespace korvum
