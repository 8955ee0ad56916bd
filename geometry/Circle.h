#pragma once

#include "geometry/GeometryTemplate.h"

namespace korvum {

// A disc of division triangles around its centre, in the template's local xy plane.
// With outward true the face normals point along the local +z axis.
class Circle : public GeometryTemplate {
    KORVUM_CLASS_NAME(Circle)

    Circle(const Vector4D& center, float radius);

    std::unique_ptr<Shape> createShape() const override;
    void includeShape(Shape* shape, const Material* material) const override;
    virtual void includeShape(Shape* shape) const;

    // Moves the disc: the centre and the matrix position follow, the rotation stays.
    void setCenter(const Vector4D& value);
    const Vector4D& getCenter() const { return center; }
    float getRadius() const { return radius; }
    void setRadius(float value) { radius = value; }

private:
    Vector4D center;
    float radius;
};

} // namespace korvum
