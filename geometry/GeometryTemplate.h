#pragma once

#include <memory>

#include "foundation/Matrix4D.h"
#include "foundation/Object.h"
#include "foundation/Vector4D.h"
#include "geometry/Shape.h"

namespace korvum {

class Material;

// Generates the triangles of a simple solid into a shape. Every generated point is
// multiplied by the template's matrix; `division` is the number of segments per full turn and
// `outward` makes the face normals point out of the solid (false reverses the winding).
class GeometryTemplate : public Object {
    KORVUM_CLASS_NAME(GeometryTemplate)

    GeometryTemplate();

    // A new shape holding the template's triangles, without material.
    virtual std::unique_ptr<Shape> createShape() const;
    // Appends the triangles to shape with the given material (through the shape's addTriangle).
    virtual void includeShape(Shape* shape, const Material* material) const = 0;

    int getDivision() const { return division; }
    void setDivision(int value) { division = value; }
    bool isOutward() const { return outward; }
    void setOutward(bool value) { outward = value; }
    const Matrix4D& getMatrix() const { return matrix; }
    void setMatrix(const Matrix4D& value) { matrix = value; }

protected:
    // The point (x, y, z, 1) multiplied by the matrix.
    Vector4D place(double x, double y, double z) const;
    // Identity placed at position.
    static Matrix4D positioned(const Vector4D& position);

    int division = 5;
    bool outward = true;
    Matrix4D matrix;
};

} // namespace korvum
