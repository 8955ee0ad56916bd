#pragma once

#include "geometry/GeometryTemplate.h"

namespace korvum {

// A sphere cut into division / 2 bands of division quads, from the +z pole downwards.
// With an odd division the bands stop short of the -z pole, leaving it open.
class Sphere : public GeometryTemplate {
    KORVUM_CLASS_NAME(Sphere)

    Sphere(const Vector4D& center, float radius);

    void includeShape(Shape* shape, const Material* material) const override;

    float getRadius() const { return radius; }

private:
    float radius;
};

} // namespace korvum
