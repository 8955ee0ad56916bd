#pragma once

#include <cstddef>
#include <optional>

namespace korvum {
class IObject3D;
class Triangle;
} // namespace korvum

namespace viewer {

// Where a picked triangle sits in the object it was picked on: its index among the object's
// triangles, counted through its parts in order (ShapeParts). Picking hands back a copy of the
// triangle in world coordinates; the locator finds the triangle whose placed corners are the
// copy's corners, in the same order (a reduced mesh can hold two triangles with one centre).
class TriangleLocator {
public:
    static std::optional<std::size_t> indexOf(korvum::IObject3D& object, const korvum::Triangle& picked);
};

} // namespace viewer
