#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Vector4D.h"
#include "geometry/RankedSet.h"

namespace korvum {

// Detail reduction of an indexed shape worked out on a compact copy: point values, triangles as
// three point numbers and each point's triangle list as numbers, all held by value in arrays.
// It takes the steps that ShapeIndexed takes on its objects (the same samples for the same
// draws, the same collapses, the same nearest corners, the same messages), so the shape only has
// to take over the outcome. It remembers more of the nearest corners through a collapse.
//
// Points are numbered in the order they are added; the first livePoints ones (added with
// addPoint, in the shape's points order) are the live points the reduction walks through,
// any further ones (addOutsidePoint) are corners that belong to no live point.
class DetailReducer {
public:
    static constexpr uint32_t none = UINT32_MAX;

    struct Nearest {
        uint32_t point = none;
        float distance = -1.0f;
        bool known = false;
    };

    // Room is made for that many live points and triangles (more can be added).
    DetailReducer(std::size_t livePoints, std::size_t triangles, bool collapseToMiddle);
    DetailReducer(const DetailReducer&) = delete;
    DetailReducer& operator=(const DetailReducer&) = delete;

    // Building the copy: the live points first, in the shape's points order.
    uint32_t addPoint(const Vector4D& value);
    // What a live point's node remembers of its nearest corner (by default nothing).
    void remember(uint32_t point, const Nearest& nearest);
    // A corner that is no live point; wasRemoved tells whether the shape removed it before.
    uint32_t addOutsidePoint(const Vector4D& value, bool wasRemoved);
    // A triangle with its corners still unknown (to be set with setCorner); owned triangles
    // refuse to be relinked.
    uint32_t addTriangle(bool owned);
    void setCorner(uint32_t triangle, int slot, uint32_t point) { triangles[triangle].corner[slot] = point; }
    // Makes room for a live point's list; making it again starts the list anew.
    void reserveList(uint32_t point, std::size_t entries);
    // Appends a triangle to a point's list.
    void list(uint32_t point, uint32_t triangle);
    // Sets a corner to a live point and appends the triangle to that point's list. A list made
    // only this way, triangle after triangle in number order, is found through the triangles in
    // the first pass of the reduction instead of entry by entry.
    void listCorner(uint32_t triangle, int slot, uint32_t point) {
        triangles[triangle].corner[slot] = point;
        if (triangle < lastListedCorner) {
            walkTriangles = false; // the lists would not be in triangle order
        }
        lastListedCorner = triangle;
        listedSlots[triangle] = static_cast<uint8_t>(listedSlots[triangle] | (1u << slot));
        append(point, triangle);
    }

    // The reduction loop of ShapeIndexed::reduceDetail down to target live points.
    bool reduce(std::size_t target);

    // The outcome.
    bool isLive(uint32_t point) const { return live.contains(point); }
    bool hasMoved(uint32_t point) const { return marks[point].moved; }
    bool hasListChanged(uint32_t point) const { return marks[point].listChanged; }
    Vector4D value(uint32_t point) const {
        const Point& p = values[point];
        return {p.x, p.y, p.z, p.w};
    }
    std::span<const uint32_t> listOf(uint32_t point) const {
        return {arena.data() + nodes[point].begin, nodes[point].size};
    }
    Nearest nearestOf(uint32_t point) const {
        const Node& node = nodes[point];
        return node.nearest == unknown ? Nearest{} : Nearest{node.nearest, node.distance, true};
    }
    bool isAlive(uint32_t triangle) const { return triangles[triangle].alive; }
    bool wasRelinked(uint32_t triangle) const { return triangles[triangle].relinked; }
    uint32_t corner(uint32_t triangle, int slot) const { return triangles[triangle].corner[slot]; }
    // The removed live points in the order of their removal.
    const std::vector<uint32_t>& removalOrder() const { return removed; }

private:
    // Marks a nearest corner not worked out (or forgotten).
    static constexpr uint32_t unknown = none - 1;

    struct Point {
        float x, y, z, w;
    };
    // What the chooser reads for points all over the shape, in 16 bytes: the remembered nearest
    // corner and its distance, and where the triangle list is when the corner must be worked out.
    struct Node {
        uint32_t nearest = unknown;
        float distance = -1.0f;
        uint32_t begin = 0;
        uint32_t size = 0;
    };
    // The rest, read only around a collapse and by the take-over.
    struct Marks {
        uint32_t capacity = 0;
        bool moved = false;
        bool listChanged = false;
        bool removedBefore = false;
        // The list was made by listCorner alone.
        bool listedByCorners = true;
    };
    struct Corners {
        uint32_t corner[3] = {none, none, none};
        bool alive = true;
        bool owned = false;
        bool relinked = false;
        // What isTriangle gave after the last relink by replaceCenter, for removeNode.
        bool stillTriangle = true;
    };

    // The nearest corner of center as nearestCorner finds it, offered the candidates in list order
    // with their squared distances to center.
    struct NearestSearch {
        uint32_t found = none;
        float distance = -1.0f;
        float squared = 0.0f;

        void offer(uint32_t candidate, const Point& value, const Point& center, float candidateSquared);
    };

    uint32_t* listBegin(uint32_t point) { return arena.data() + nodes[point].begin; }
    // What ShapeNode::getMinDistancePointExcluded answers for the node's own point.
    const Node& nearestCorner(uint32_t point);
    // nearestCorner for every live point that does not remember its corner.
    void findNearestCorners();
    void append(uint32_t point, uint32_t triangle);
    void forgetNearest(uint32_t point) { nodes[point].nearest = unknown; }
    uint32_t chooseMinDeviationPoint();
    bool removePoint(uint32_t point);
    bool replaceCenter(uint32_t point, uint32_t target);
    bool replaceLinked(uint32_t triangle, uint32_t oldPoint, uint32_t newPoint);
    bool isTriangle(uint32_t triangle) const;
    // ShapeNode::addTriangle: t must have a corner that is the point or equals it.
    void recordInList(uint32_t point, uint32_t triangle);
    void dropFromList(uint32_t point, uint32_t triangle);
    // Right after replaceCenter on the point, or for a point whose list is empty.
    bool removeNode(uint32_t point);
    void removeTriangle(uint32_t triangle);
    void removeRelinkedDuplicates(uint32_t survivor, std::size_t relinkedCount);
    void reviseNearestAround(uint32_t removedPoint, uint32_t survivor);
    void reviseNearest(uint32_t point, uint32_t removedPoint, uint32_t survivor);

    std::vector<Point> values;
    std::vector<Node> nodes;
    std::vector<Marks> marks;
    std::vector<uint32_t> arena; // the triangle lists, each in a run of its own
    std::vector<Corners> triangles;
    // Until the first pass: for each triangle, bit k is set when listCorner listed it at corner
    // k, and whether listCorner met the triangles in number order.
    std::vector<uint8_t> listedSlots;
    uint32_t lastListedCorner = 0;
    bool walkTriangles = true;
    std::vector<uint32_t> removed;
    std::vector<uint32_t> duplicates; // scratch of removeRelinkedDuplicates
    // reviseNearestAround's corners seen: those that hold the mark of the call.
    std::vector<uint16_t> seenMarks;
    uint16_t seenMark = 0;
    RankedSet live;
    std::size_t startCount; // the live points when the copy was built
    bool collapseToMiddle;
};

} // namespace korvum
