#include "geometry/ShapeNode.h"

#include <algorithm>

#include "foundation/BlockPool.h"
#include "foundation/Log.h"
#include "geometry/Triangle.h"

namespace korvum {

void* ShapeNode::operator new(std::size_t bytes) {
    return poolOf<ShapeNode>().allocate(bytes);
}

void ShapeNode::operator delete(void* block, std::size_t bytes) {
    poolOf<ShapeNode>().deallocate(block, bytes);
}

bool ShapeNode::hasCornerIdenticalToCenter(const Triangle& t) const {
    // Vector4D equality holds between identical values (even zero, infinite or not-a-number ones),
    // so such a corner answers hasPoint without the tolerant test.
    for (int i = 0; i < 3; ++i) {
        const Vector4D* corner = t.getPoint(i);
        if (corner == center || (corner != nullptr && corner->x == center->x && corner->y == center->y &&
                                 corner->z == center->z && corner->w == center->w)) {
            return true;
        }
    }
    return false;
}

bool ShapeNode::addTriangle(Triangle* t) {
    if (t == nullptr) {
        Log() << "[Warning] Null triangle added to shapenode !";
        return false;
    }
    if (center == nullptr || !(hasCornerIdenticalToCenter(*t) || t->hasPoint(*center))) {
        Log() << "[Warning] attempt to add not related triangle to shapenode !";
        return false;
    }
    triangles.push_back(t);
    forgetNearest();
    return true;
}

bool ShapeNode::removeTriangle(Triangle* t) {
    triangles.erase(std::remove(triangles.begin(), triangles.end(), t), triangles.end());
    forgetNearest();
    return true;
}

Triangle* ShapeNode::popLastTriangle() {
    if (triangles.empty()) {
        return nullptr;
    }
    Triangle* last = triangles.back();
    triangles.pop_back();
    forgetNearest();
    return last;
}

void ShapeNode::assignTriangles(std::span<Triangle* const> list) {
    triangles.assign(list.begin(), list.end());
    forgetNearest();
}

bool ShapeNode::hasTriangle(const Triangle& t) const {
    return std::any_of(triangles.begin(), triangles.end(), [&t](const Triangle* own) { return *own == t; });
}

Triangle* ShapeNode::hasLastTriangle() const {
    return triangles.size() == 1 ? triangles.front() : nullptr;
}

void ShapeNode::computeNormal() {
    normal.setNull();
    if (triangles.empty()) {
        return;
    }
    const Triangle* first = triangles.front();
    if (first->hasNormals()) {
        if (const Vector4D* fromModel = first->getNormal(*center)) {
            normal = *fromModel;
        }
        return;
    }
    Vector4D sum;
    sum.setNull();
    for (const Triangle* t : triangles) {
        Vector4D face = t->getNormal();
        face.normalize3D();
        sum += face;
    }
    setMeanNormal(sum, triangles.size());
}

void ShapeNode::setMeanNormal(const Vector4D& sum, std::size_t count) {
    normal = sum;
    if (count == 0) {
        normal.setNull();
        return;
    }
    normal /= static_cast<float>(count);
    normal.normalize3D();
    normal.w = 0.0f;
}

Vector4D* ShapeNode::getMinDistancePointExcluded(Vector4D* p, float& distance) const {
    if (p == center && nearestKnown) {
        distance = nearestDistance;
        return nearest;
    }
    Vector4D* found = nullptr;
    distance = -1.0f;
    for (Triangle* t : triangles) {
        t->continueNearestExcluded(p, found, distance);
    }
    if (p == center) {
        nearestKnown = true;
        nearest = found;
        nearestDistance = distance;
    }
    return found;
}

void ShapeNode::reviseNearest(const Vector4D* removed, Vector4D* survivor) {
    if (!nearestKnown) {
        return;
    }
    if (nearest == removed || nearest == survivor || *survivor == *center) {
        forgetNearest();
        return;
    }
    // Every other corner stayed where it was, and losing `removed` cannot bring anything nearer:
    // only the survivor can take the place of the remembered corner. On an exact tie the list
    // order decides, so work it out again.
    const float toSurvivor = (*survivor - *center).norm3D();
    if (toSurvivor < nearestDistance) {
        nearest = survivor;
        nearestDistance = toSurvivor;
    } else if (toSurvivor == nearestDistance) {
        forgetNearest();
    }
}

bool ShapeNode::replaceCenter(Vector4D* newPoint, ShapeNode* target) {
    bool replacedAll = true;
    for (Triangle* t : triangles) {
        if (!t->replaceLinked(center, newPoint)) {
            replacedAll = false;
        }
        forgetNearest();
        if (t->isTriangle()) {
            target->addTriangle(t);
        }
    }
    return replacedAll;
}

} // namespace korvum
