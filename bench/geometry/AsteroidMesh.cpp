#include "AsteroidMesh.h"

#include <algorithm>
#include <random>

#include "foundation/Random.h"
#include "geometry/Sphere.h"

namespace asteroid_mesh {

std::vector<float> makeSoup(int division) {
    korvum::Sphere sphere(Vector4D(0, 0, 0, 1), 100.0f);
    sphere.setDivision(division);
    const auto soup = sphere.createShape();
    std::vector<float> corners;
    corners.reserve(9 * soup->getTriangleCount());
    // Displacement is a function of the point alone, so corners shared by triangles stay equal.
    for (const korvum::Triangle* t : soup->getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            const Vector4D& p = *t->getPoint(i);
            const float bump =
                1.0f + 0.25f * korvum::Random::noise(p, 40, 3) + 0.05f * korvum::Random::noise(p, 7, 5);
            corners.push_back(p.x * bump);
            corners.push_back(p.y * bump);
            corners.push_back(p.z * bump);
        }
    }
    return corners;
}

std::unique_ptr<korvum::Shape> toShape(const std::vector<float>& corners) {
    auto shape = std::make_unique<korvum::Shape>();
    for (std::size_t i = 0; i + 9 <= corners.size(); i += 9) {
        const float* c = &corners[i];
        shape->addTriangle(new korvum::Triangle(Vector4D(c[0], c[1], c[2], 1), Vector4D(c[3], c[4], c[5], 1),
                                                Vector4D(c[6], c[7], c[8], 1)));
    }
    return shape;
}

std::vector<korvum::Triangle*> copyTriangles(const korvum::Shape& soup, Order order) {
    std::vector<korvum::Triangle*> copies;
    copies.reserve(soup.getTriangleCount());
    for (const korvum::Triangle* t : soup.getTriangles()) {
        copies.push_back(new korvum::Triangle(*t));
    }
    if (order == Order::SortedByX) {
        std::stable_sort(copies.begin(), copies.end(),
                         [](const korvum::Triangle* a, const korvum::Triangle* b) {
                             return a->getIsoBaryCenter().x < b->getIsoBaryCenter().x;
                         });
    } else if (order == Order::Shuffled) {
        std::mt19937 generator(12345);
        std::shuffle(copies.begin(), copies.end(), generator);
    }
    return copies;
}

FlatMesh flatten(korvum::ShapeIndexed& shape) {
    FlatMesh mesh;
    shape.computeIndexes();
    shape.forEachNode([&mesh](const korvum::ShapeNode* node) {
        mesh.positions.push_back(node->getCenter()->x);
        mesh.positions.push_back(node->getCenter()->y);
        mesh.positions.push_back(node->getCenter()->z);
    });
    for (const korvum::Triangle* t : shape.getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            mesh.indices.push_back(static_cast<uint32_t>(shape.getNodeOfPoint(t->getPoint(i))->getIndex()));
        }
    }
    return mesh;
}

} // namespace asteroid_mesh
