#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/DetailReducer.h"
#include "geometry/PointLookup.h"
#include "geometry/PointsIndex.h"
#include "geometry/Shape.h"
#include "geometry/ShapeNode.h"

namespace korvum {

// A shape whose triangles share their points: each added triangle's points are merged by value
// with the points already present. Every shared point has a node listing the triangles around it.
// The detail of the shape can be reduced by collapsing points onto their nearest neighbours.
class ShapeIndexed : public Shape {
    KORVUM_CLASS_NAME(ShapeIndexed)

    ShapeIndexed() = default;
    // Indexed copy of the source's triangles, then reduceDetail(factor) (1 keeps every point).
    ShapeIndexed(const Shape& source, float factor);
    ShapeIndexed(const ShapeIndexed&) = delete;
    ShapeIndexed& operator=(const ShapeIndexed&) = delete;
    ~ShapeIndexed() override;

    void dump() const override;
    bool hasTriangle(const Triangle& t) const override;
    // Merges t's points into the shared points and appends t. A null triangle is ignored.
    void addTriangle(Triangle* t) override;
    // Adds t, a triangle without points of its own (Triangle::WithoutPoints), at the corners a, b, c:
    // the same merge and the same result as addTriangle of a triangle holding copies of a, b and c,
    // without making those copies.
    void addTriangleAt(Triangle* t, const Vector4D& a, const Vector4D& b, const Vector4D& c);
    // The same, given for each corner the node that a lookup of its value gives when the caller
    // knows it (an earlier corner of exactly that value merged into it, and no point moved or
    // was removed since); the null entries are looked up and filled in.
    void addTriangleAt(Triangle* t, const Vector4D* const corners[3], ShapeNode* nodes[3]);
    // Unlinks t from the nodes of its points (removing nodes left empty) and from the list;
    // t is not destroyed.
    bool removeTriangle(Triangle* t) override;
    // Moves every shared point once; normals are not touched.
    void transform(const Matrix4D& m) override;
    void clear() override;
    bool getLimits(Vector4D& min, Vector4D& max) const override;
    bool getMinPointY(Vector4D& point) const override;

    // The node whose point equals v by value, or null.
    ShapeNode* getPointDataByValue(const Vector4D& v) const;
    // Numbers the points 0..P-1 in index order and computes their normals, unless up to date.
    void computeIndexes();
    // The index of the point of each corner, three per triangle in list order (0 for a corner
    // whose point is not one of the shape's), into out; the indexes as computeIndexes left them.
    void writeCornerIndexes(uint32_t* out) const;
    void releasePointsIndex();
    // Makes room for that many points ahead of adding them.
    void reserve(std::size_t points);
    // Identities of the removed points in the order of their removal (never to be dereferenced).
    const std::vector<const Vector4D*>& getRemovedPoints() const { return removedPoints; }
    bool isRemoved(const Vector4D* p) const {
        return std::find(removedPoints.begin(), removedPoints.end(), p) != removedPoints.end();
    }

    // Detail reduction: keeps floor(factor * P) points. False when nothing was to be done or
    // the reduction had to stop early.
    bool reduceDetail(float factor);
    // The point of least deviation among a few points sampled at random strides; null without points.
    Vector4D* chooseMinDeviationPoint();
    // Advances a position (a rank in the points order) cyclically by step entries.
    void moveIteratorAtDistance(std::size_t& position, int step) const;
    // Collapses the shared point p onto its nearest neighbour.
    bool removePointRaw(Vector4D* p);
    // Removes a node and its point, destroying the triangles that became degenerate.
    bool removeNode(ShapeNode* n);

    std::size_t getPointCount() const { return pointsIndex.size(); }
    // The node of a shared point by identity, or null.
    ShapeNode* getNodeOfPoint(const Vector4D* p) const { return pointsIndex.find(p); }
    // Calls f(node) for every node in the points order (the GPU vertex order).
    template <class F> void forEachNode(F&& f) const { pointsIndex.forEach(f); }
    bool areIndexesComputed() const { return indexesComputed; }
    bool isCollapseToMiddle() const { return collapseToMiddle; }
    void setCollapseToMiddle(bool value) { collapseToMiddle = value; }

private:
    // The reduction's working copy and what its numbers stand for.
    struct ReductionCopy {
        std::unique_ptr<DetailReducer> reducer;
        std::vector<ShapeNode*> nodes;    // by point number, live points first
        std::vector<Vector4D*> points;    // by point number
        std::vector<Triangle*> triangles; // by triangle number
    };
    ReductionCopy copyForReduction() const;
    // The indexed copy's first pass: a copy of each of the source's triangles, without points, in
    // the list, and the key of each corner in cornerSlots; the triangles around each key counted
    // in valences.
    std::vector<Triangle*> copyTrianglesAndKeys(const Shape& source, std::vector<uint32_t>& valences);
    // Its second: the nodes of the keys, the copies linked to their points and the nodes' lists.
    void linkCopies(const std::vector<Triangle*>& copies, const std::vector<uint32_t>& valences);
    // Relinks, moves, removes and frees as the reduction on the copy did.
    void takeOverReduction(ReductionCopy& copy);
    // The value lookup, rebuilt from the live points after removals or moves.
    PointLookup& lookupTree() const;
    // After `removed` collapsed onto `survivor`: the nodes around the survivor revise the nearest
    // corner they remember.
    void reviseNearestAround(const Vector4D* removed, Vector4D* survivor);
    // After a collapse onto `survivor`: destroys each of the relinked triangles (the last
    // relinkedCount the survivor lists) that has the same three points as an earlier one.
    void removeRelinkedDuplicates(Vector4D* survivor, std::size_t relinkedCount);
    // Frees the removed triangles, nodes and points kept until the removal or reduction was over.
    void destroyDeferred();
    // Notes the points of a triangle just added (its nodes listed it at every corner).
    void recordCorners(ShapeNode* const nodes[3], const Triangle* t);
    // From the first change other than an addition on, the corners are no longer recorded.
    void stopRecordingCorners();
    // Whether the recorded corners describe the shape as it is.
    // (A triangle drained out of the list by Shape leaves an unlink behind, one drained in a
    // triangle without recorded corners.)
    bool cornersRecorded() const {
        return recordingCorners && getUnlinkCount() == unlinksWhenRecordingBegan &&
               cornerSlots.size() == 3 * getTriangleCount();
    }
    // The normals of computeNormal for every node from the recorded corners: each face normal
    // once instead of once per corner.
    void computeNormalsFromCorners();

    PointsIndex pointsIndex;
    // Lookup by value: the point octree behind a queue and a table of exact keys.
    mutable PointLookup pointsTree;
    // Set when points were removed or moved: the tree still holds their old keys.
    mutable bool pointsTreeStale = false;
    // Identities of removed points, never dereferenced.
    std::vector<const Vector4D*> removedPoints;
    bool indexesComputed = false;
    bool collapseToMiddle = true;
    // While the shape has only grown: the slot of each corner's point, three per triangle in
    // list order. Every node then lists exactly the triangles at its corners, in list order, and
    // its slot is its index.
    std::vector<uint32_t> cornerSlots;
    bool recordingCorners = true;
    std::size_t unlinksWhenRecordingBegan = 0;
    // A triangle with normals from the model: its nodes take the normal from it.
    bool modelNormals = false;
    // Triangles and nodes removed, waiting for the end of the outermost removal.
    std::vector<std::unique_ptr<Object>> deferred;
    std::vector<std::unique_ptr<Vector4D>> retiredPoints;
    int removalDepth = 0;
};

} // namespace korvum
