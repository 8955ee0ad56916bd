#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Object.h"
#include "foundation/Vector4D.h"

namespace korvum {

class Triangle;

// A shared point of an indexed shape with the triangles around it and its smoothed normal.
// The point belongs to the indexed shape and the triangles to the shape's list: the node frees neither.
class ShapeNode : public Object {
    KORVUM_CLASS_NAME(ShapeNode)

    ShapeNode() = default;
    // Room for the usual six triangles around a point and a few more, in one allocation.
    explicit ShapeNode(Vector4D* center) : center(center) { triangles.reserve(8); }

    // Nodes come from a pool of blocks of their size (see ShapeNode.cpp); a larger derived class
    // comes from the global allocator.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    // Records t, which must have a point equal to the center; a triangle may be listed twice.
    bool addTriangle(Triangle* t);
    // The same for a triangle with a corner linked to the center itself, which needs no check.
    void addLinkedTriangle(Triangle* t) {
        triangles.push_back(t);
        forgetNearest();
    }
    // Drops every entry that is t.
    bool removeTriangle(Triangle* t);
    // Takes the last entry off the list; null when the list is empty.
    Triangle* popLastTriangle();
    bool hasTriangle(const Triangle& t) const;
    // The single triangle when exactly one is listed, otherwise null.
    Triangle* hasLastTriangle() const;
    bool isEmpty() const { return triangles.empty(); }
    // The normal read from the first triangle when it carries normals, else the mean face normal.
    void computeNormal();
    // The mean face normal from the sum of the unit face normals of the listed triangles, in
    // list order, and their number (0 gives the null normal): what computeNormal gives.
    void setMeanNormal(const Vector4D& sum, std::size_t count);

    // The nearest corner different from p over the listed triangles, with its distance
    // (null and -1 when no triangle offers one). The answer for the center is cached until the
    // list changes or forgetNearest() is called.
    Vector4D* getMinDistancePointExcluded(Vector4D* p, float& distance) const;
    // To be called when a corner of a listed triangle moved or was relinked.
    void forgetNearest() { nearestKnown = false; }
    bool knowsNearest() const { return nearestKnown; }
    // Takes over the center's nearest corner worked out elsewhere (null: none).
    void rememberNearest(Vector4D* corner, float distance) {
        nearestKnown = true;
        nearest = corner;
        nearestDistance = distance;
    }
    // To be called on a neighbour of `survivor` once `removed` collapsed onto it (the survivor
    // possibly moved, the list unchanged): keeps the remembered corner when the answer is
    // certain to be the same and forgets it otherwise.
    void reviseNearest(const Vector4D* removed, Vector4D* survivor);
    // Relinks every listed triangle from the center to newPoint and records in target those
    // that are still triangles; this node's list is left as it was.
    bool replaceCenter(Vector4D* newPoint, ShapeNode* target);

    const std::vector<Triangle*>& getTriangles() const { return triangles; }
    // Replaces the whole list as it is given (the triangles are not checked); the nearest corner
    // is forgotten.
    void assignTriangles(std::span<Triangle* const> list);
    const Vector4D& getNormal() const { return normal; }
    Vector4D* getCenter() const { return center; }
    int getIndex() const { return index; }
    void setIndex(int value) { index = value; }

private:
    friend class PointsIndex; // keeps slot

    // Whether a corner of t is the center or holds exactly its value.
    bool hasCornerIdenticalToCenter(const Triangle& t) const;

    // Detail reduction asks for the center's nearest corner far more often than the
    // neighbourhood changes. (The flag first, in the room the base leaves after its own flags,
    // and the 4-byte fields side by side: the node takes 88 bytes instead of 96.)
    mutable bool nearestKnown = false;
    std::vector<Triangle*> triangles;
    Vector4D normal;
    Vector4D* center = nullptr;
    mutable Vector4D* nearest = nullptr;
    int index = 0;
    mutable float nearestDistance = -1.0f;
    // The node's place in the points index that owns it.
    uint32_t slot = 0;
};

} // namespace korvum
