#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"

// Benchmark meshes: a sphere displaced by value noise along its radius, as the asteroids are.
namespace asteroid_mesh {

// The corners of a bumpy sphere's triangles (about division^2 / 2 points, twice as many
// triangles), nine floats per triangle. Kept as plain numbers so that cached meshes do not sit
// in the instance registry while other shapes are measured.
std::vector<float> makeSoup(int division);
// A triangle soup shape holding those triangles.
std::unique_ptr<korvum::Shape> toShape(const std::vector<float>& corners);

enum class Order { Generated, SortedByX, Shuffled };
// Copies of the soup's triangles in the given order, ready to be added to an indexed shape.
std::vector<korvum::Triangle*> copyTriangles(const korvum::Shape& soup, Order order);

// The indexed shape as flat arrays (positions x, y, z per point in points order, 3 indices per triangle).
struct FlatMesh {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
};
FlatMesh flatten(korvum::ShapeIndexed& shape);

} // namespace asteroid_mesh
