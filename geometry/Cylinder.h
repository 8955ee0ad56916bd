#pragma once

#include "geometry/GeometryTemplate.h"

namespace korvum {

// A cylinder or truncated cone along its local z axis from `base`, with a starting cap that is
// always generated and an ending cap when `closed`.
class Cylinder : public GeometryTemplate {
    KORVUM_CLASS_NAME(Cylinder)

    // Along +z from base.
    Cylinder(const Vector4D& base, float length, float radius);
    // From one point to another. Equal points give a zero-length cylinder along +z at `from`.
    Cylinder(const Vector4D& from, const Vector4D& to, float radius);
    Cylinder(const Vector4D& from, const Vector4D& to, float radiusStart, float radiusEnd, bool closed);

    void includeShape(Shape* shape, const Material* material) const override;
    // The side only.
    void includeBody(Shape* shape, const Material* material) const;

    const Vector4D& getBase() const { return base; }
    float getLength() const { return length; }
    float getRadiusStart() const { return radiusStart; }
    float getRadiusEnd() const { return radiusEnd; }
    bool isClosed() const { return closed; }
    void setClosed(bool value) { closed = value; }

private:
    Vector4D base;
    float length;
    float radiusStart;
    float radiusEnd;
    bool closed;
};

} // namespace korvum
