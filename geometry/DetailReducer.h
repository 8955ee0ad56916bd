#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Platform.h"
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

    // Loads the point's record, where listCorner writes, ahead of time.
    void prefetchList(uint32_t point) const { Platform::prefetch(&nodes[point]); }

    // The reduction loop of ShapeIndexed::reduceDetail down to target live points.
    bool reduce(std::size_t target);

    // The outcome.
    bool isLive(uint32_t point) const { return live.contains(point); }
    bool hasMoved(uint32_t point) const { return nodes[point].moved; }
    bool hasListChanged(uint32_t point) const { return nodes[point].listChanged; }
    Vector4D value(uint32_t point) const {
        const Point& p = values[point];
        return {p.x, p.y, p.z, p.w};
    }
    std::span<const uint32_t> listOf(uint32_t point) const { return {listBegin(point), nodes[point].size}; }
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
    // The room for a triangle list within the point's record.
    static constexpr uint32_t inlineCapacity = 10;
    // Marks a list held within the point's record.
    static constexpr uint32_t inlineList = UINT32_MAX;
    // Everything a point has besides its value, in one cache line: what the chooser reads for
    // points all over the shape (the remembered nearest corner and its distance), the triangle
    // list, held right here while it fits, so that reading a point and its list is one load, and
    // the marks of the outcome.
    struct alignas(64) Node {
        uint32_t nearest = unknown;
        float distance = -1.0f;
        uint32_t begin = inlineList; // or where its run starts in the arena
        uint32_t size = 0;
        uint32_t capacity = 0; // 0 until the list is reserved
        uint32_t entries[inlineCapacity] = {};
        bool moved = false;
        bool listChanged = false;
        bool removedBefore = false;
        // The list was made by listCorner alone.
        bool listedByCorners = true;
    };
    static_assert(sizeof(Node) == 64);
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

    const uint32_t* listBegin(uint32_t point) const {
        const Node& node = nodes[point];
        return node.begin == inlineList ? node.entries : arena.data() + node.begin;
    }
    uint32_t* listBegin(uint32_t point) {
        return const_cast<uint32_t*>(static_cast<const DetailReducer*>(this)->listBegin(point));
    }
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
    std::vector<uint32_t> arena; // the triangle lists too long for their records, each in a run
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
