#include "ShapeIndexedConsistency.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <unordered_set>

using korvum::ShapeIndexed;
using korvum::ShapeNode;
using korvum::Triangle;

std::string findInconsistency(const ShapeIndexed& shape) {
    std::ostringstream fault;
    std::unordered_set<const Triangle*> inShape(shape.getTriangles().begin(), shape.getTriangles().end());
    std::size_t nodeCount = 0;
    shape.forEachNode([&](const ShapeNode* node) {
        ++nodeCount;
        if (!fault.str().empty()) {
            return;
        }
        if (node->getCenter() == nullptr || shape.getNodeOfPoint(node->getCenter()) != node) {
            fault << "node " << node << " is not the index entry of its point";
        } else if (node->isEmpty()) {
            fault << "node of point " << *node->getCenter() << " lists no triangle";
        }
        for (const Triangle* t : node->getTriangles()) {
            if (!fault.str().empty()) {
                return;
            }
            if (inShape.count(t) == 0) {
                fault << "node lists triangle " << t << " which is not in the shape";
                return;
            }
            const bool usesPoint = t->getPoint(0) == node->getCenter() ||
                                   t->getPoint(1) == node->getCenter() || t->getPoint(2) == node->getCenter();
            if (!usesPoint) {
                fault << "node lists triangle " << t << " which does not use its point";
                return;
            }
        }
        if (fault.str().empty()) {
            const ShapeNode* found = shape.getPointDataByValue(*node->getCenter());
            if (found == nullptr || shape.getNodeOfPoint(found->getCenter()) != found ||
                !(*found->getCenter() == *node->getCenter())) {
                fault << "lookup by value of point " << *node->getCenter() << " misses";
            }
        }
    });
    if (!fault.str().empty()) {
        return fault.str();
    }
    if (nodeCount != shape.getPointCount()) {
        return "node walk and point count disagree";
    }
    for (const Triangle* t : shape.getTriangles()) {
        if (t->isOwned()) {
            fault << "triangle " << t << " owns its points";
            return fault.str();
        }
        for (int i = 0; i < 3; ++i) {
            const ShapeNode* node = shape.getNodeOfPoint(t->getPoint(i));
            if (node == nullptr) {
                fault << "triangle " << t << " refers to a point that is not live";
                return fault.str();
            }
            const long expected = (t->getPoint(0) == t->getPoint(i) ? 1 : 0) +
                                  (t->getPoint(1) == t->getPoint(i) ? 1 : 0) +
                                  (t->getPoint(2) == t->getPoint(i) ? 1 : 0);
            const auto listed = std::count(node->getTriangles().begin(), node->getTriangles().end(), t);
            if (listed != expected) {
                fault << "triangle " << t << " is listed " << listed << " times by the node of corner " << i
                      << ", expected " << expected;
                return fault.str();
            }
        }
    }
    return {};
}

int countDegenerateTriangles(const korvum::Shape& shape) {
    return static_cast<int>(std::count_if(shape.getTriangles().begin(), shape.getTriangles().end(),
                                          [](const Triangle* t) { return !t->isTriangle(); }));
}

int countDuplicateTriangles(const korvum::ShapeIndexed& shape) {
    std::set<std::array<const Vector4D*, 3>> seen;
    int duplicates = 0;
    for (const Triangle* t : shape.getTriangles()) {
        std::array<const Vector4D*, 3> corners = {t->getPoint(0), t->getPoint(1), t->getPoint(2)};
        std::sort(corners.begin(), corners.end());
        duplicates += seen.insert(corners).second ? 0 : 1;
    }
    return duplicates;
}
