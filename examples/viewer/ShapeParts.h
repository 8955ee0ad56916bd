#pragma once

#include <vector>

class Matrix4D;

namespace korvum {
class IObject3D;
class Shape;
} // namespace korvum

namespace viewer {

// The triangle lists that make up a scene object, with the matrix that places each in the
// world: a shape object's own shape, a clone's mother's shape, every part of a compound, in
// the order the object lists its parts. Pointers into the object, valid while it lives.
class ShapeParts {
public:
    struct Part {
        const korvum::Shape* shape;
        const Matrix4D* placement;
    };

    explicit ShapeParts(korvum::IObject3D& object);

    const std::vector<Part>& get() const { return parts; }
    std::size_t triangleCount() const;

private:
    std::vector<Part> parts;
};

} // namespace viewer
