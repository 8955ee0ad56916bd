#include "geometry/GeometryTemplate.h"

namespace korvum {

GeometryTemplate::GeometryTemplate() {
    matrix.setI4();
}

std::unique_ptr<Shape> GeometryTemplate::createShape() const {
    auto shape = std::make_unique<Shape>();
    includeShape(shape.get(), nullptr);
    return shape;
}

Vector4D GeometryTemplate::place(double x, double y, double z) const {
    Vector4D point(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f);
    point *= matrix;
    return point;
}

Matrix4D GeometryTemplate::positioned(const Vector4D& position) {
    Matrix4D placement;
    placement.setI4();
    placement.setPosition(position);
    return placement;
}

} // namespace korvum
