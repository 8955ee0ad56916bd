#include "geometry/DetailReducer.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/Platform.h"
#include "foundation/Random.h"
#include "geometry/PointEquality.h"

namespace korvum {

namespace {
// Removals that fail one after the other before the reduction gives up: the chooser can keep
// picking a point that cannot be collapsed (one whose triangles offer no other corner).
constexpr int maxConsecutiveFailedRemovals = 20;

// (a - b).norm3D(), the same value: the float square root is the double one rounded to
// float (a double holds more than twice the digits of a float, so rounding twice changes nothing).
template <class Point> float squaredDistance3D(const Point& a, const Point& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}
template <class Point> float distance3D(const Point& a, const Point& b) {
    return std::sqrt(squaredDistance3D(a, b));
}

} // namespace

DetailReducer::DetailReducer(std::size_t livePoints, std::size_t triangleCount, bool toMiddle)
    : live(livePoints), startCount(livePoints), collapseToMiddle(toMiddle) {
    values.reserve(livePoints);
    nodes.reserve(livePoints);
    triangles.reserve(triangleCount);
    listedSlots.reserve(triangleCount);
    // Most lists stay within their records; those that outgrow them move to runs at the end of
    // the arena, and so do the runs that those outgrow. Room for a good many of them, so that
    // the whole arena seldom moves.
    arena.reserve(3 * triangleCount + 6 * livePoints);
}

uint32_t DetailReducer::addPoint(const Vector4D& value) {
    values.push_back({value.x, value.y, value.z, value.w});
    nodes.emplace_back();
    return static_cast<uint32_t>(values.size() - 1);
}

void DetailReducer::remember(uint32_t point, const Nearest& nearest) {
    nodes[point].nearest = nearest.known ? nearest.point : unknown;
    nodes[point].distance = nearest.known ? nearest.distance : -1.0f;
}

uint32_t DetailReducer::addOutsidePoint(const Vector4D& value, bool wasRemoved) {
    values.push_back({value.x, value.y, value.z, value.w});
    Node node;
    node.removedBefore = wasRemoved;
    nodes.push_back(node);
    return static_cast<uint32_t>(values.size() - 1);
}

uint32_t DetailReducer::addTriangle(bool owned) {
    Corners t;
    t.owned = owned;
    triangles.push_back(t);
    listedSlots.push_back(0);
    return static_cast<uint32_t>(triangles.size() - 1);
}

void DetailReducer::reserveList(uint32_t point, std::size_t entries) {
    Node& node = nodes[point];
    if (node.capacity != 0) {
        node.listedByCorners = false; // made again, in an order of its own
    }
    node.size = 0;
    if (entries <= inlineCapacity) {
        node.begin = inlineList;
        node.capacity = inlineCapacity;
        return;
    }
    // Room for the triangles a collapse onto this point brings along.
    node.begin = static_cast<uint32_t>(arena.size());
    node.capacity = static_cast<uint32_t>(entries + entries / 2 + 2);
    arena.resize(arena.size() + node.capacity);
}

void DetailReducer::list(uint32_t point, uint32_t triangle) {
    nodes[point].listedByCorners = false;
    append(point, triangle);
}

void DetailReducer::append(uint32_t point, uint32_t triangle) {
    Node& node = nodes[point];
    if (node.size == node.capacity) {
        // Moves to a run twice as long at the end of the arena; an old run is left unused.
        const auto begin = static_cast<uint32_t>(arena.size());
        node.capacity = std::max<uint32_t>(8, 2 * node.capacity);
        arena.resize(arena.size() + node.capacity);
        std::copy_n(listBegin(point), node.size, arena.begin() + begin); // after the arena moved
        node.begin = begin;
    }
    listBegin(point)[node.size++] = triangle;
}

bool DetailReducer::reduce(std::size_t target) {
    // Every point's nearest corner is worked out first, so that the random samples below mostly
    // read remembered answers.
    findNearestCorners();
    removed.reserve(live.size() - std::min(target, live.size()));
    seenMarks.assign(values.size(), 0);
    int consecutiveFailures = 0;
    while (live.size() > target) {
        const uint32_t chosen = chooseMinDeviationPoint();
        if (chosen == none) {
            Log() << "[Warning] minimal deviation point could not be found in ShapeIndexed ! Detail "
                     "reduction aborted";
            return false;
        }
        if (removePoint(chosen)) {
            consecutiveFailures = 0;
            continue;
        }
        Log() << "[Warning] minimal deviation point could not be removed in ShapeIndexed !";
        if (++consecutiveFailures >= maxConsecutiveFailedRemovals) {
            return false;
        }
    }
    return true;
}

// A corner replaces the one found when it is strictly nearer (or nothing was found yet); the
// equality test, the expensive part, only for a corner that would win. The square root is
// monotonic: a corner can only be nearer when its squared distance is smaller.
inline void DetailReducer::NearestSearch::offer(uint32_t candidate, const Point& value, const Point& center,
                                                float candidateSquared) {
    if (found != none && !(candidateSquared < squared)) {
        return;
    }
    const float candidateDistance = std::sqrt(candidateSquared);
    if ((found == none || candidateDistance < distance) && !samePoint(value, center)) {
        found = candidate;
        distance = candidateDistance;
        squared = candidateSquared;
    }
}

const DetailReducer::Node& DetailReducer::nearestCorner(uint32_t point) {
    Node& answer = nodes[point];
    if (answer.nearest == unknown) {
        const Point* points = values.data();
        const Corners* corners = triangles.data();
        const Point& center = points[point];
        NearestSearch search;
        const uint32_t* entries = listBegin(point);
        const uint32_t size = answer.size;
        for (uint32_t e = 0; e < size; ++e) {
            for (const uint32_t candidate : corners[entries[e]].corner) {
                if (candidate != point) {
                    const Point& value = points[candidate];
                    search.offer(candidate, value, center, squaredDistance3D(value, center));
                }
            }
        }
        answer.nearest = search.found;
        answer.distance = search.distance;
    }
    return answer;
}

void DetailReducer::findNearestCorners() {
    // A list made by listCorner alone holds its triangles in number order, each once for every
    // corner it has there, so one walk through the triangles offers such a point the candidates
    // nearestCorner would, in the same order. The walk reads each triangle once instead of once
    // per corner, and works out each side once for both its ends: a squared distance is the same
    // both ways, as a - b is exactly -(b - a).
    struct Pending {
        NearestSearch search;
        bool wanted = false;
    };
    std::vector<Pending> pending(values.size()); // corners that are no live point are never wanted
    for (uint32_t point = 0; point < startCount; ++point) {
        pending[point].wanted =
            walkTriangles && nodes[point].nearest == unknown && nodes[point].listedByCorners;
    }
    const Point* points = values.data();
    auto offer = [&pending, points](uint32_t to, uint32_t from, float squared) {
        if (from != to) {
            pending[to].search.offer(from, points[from], points[to], squared);
        }
    };
    for (std::size_t t = 0; t < listedSlots.size(); ++t) {
        const unsigned slots = listedSlots[t];
        if (slots == 0) {
            continue;
        }
        const uint32_t c0 = triangles[t].corner[0];
        const uint32_t c1 = triangles[t].corner[1];
        const uint32_t c2 = triangles[t].corner[2];
        const float side01 = squaredDistance3D(points[c0], points[c1]);
        const float side02 = squaredDistance3D(points[c0], points[c2]);
        const float side12 = squaredDistance3D(points[c1], points[c2]);
        if ((slots & 1u) != 0 && pending[c0].wanted) {
            offer(c0, c1, side01);
            offer(c0, c2, side02);
        }
        if ((slots & 2u) != 0 && pending[c1].wanted) {
            offer(c1, c0, side01);
            offer(c1, c2, side12);
        }
        if ((slots & 4u) != 0 && pending[c2].wanted) {
            offer(c2, c0, side02);
            offer(c2, c1, side12);
        }
    }
    // The lists change from here on: a later call finds every corner point by point.
    walkTriangles = false;
    listedSlots = {};
    for (uint32_t point = 0; point < startCount; ++point) {
        if (pending[point].wanted) {
            nodes[point].nearest = pending[point].search.found;
            nodes[point].distance = pending[point].search.distance;
        } else {
            nearestCorner(point); // remembered already, or listed otherwise
        }
    }
}

uint32_t DetailReducer::chooseMinDeviationPoint() {
    const std::size_t count = live.size();
    if (count == 0) {
        return none;
    }
    constexpr std::size_t maxSamples = 10;
    const std::size_t samples = count >= maxSamples ? maxSamples : count;
    const int pointCount = static_cast<int>(count);
    // The samples depend on the draws only: find them all first, so that what they remember
    // loads side by side instead of one after the other, and so does what the few that must
    // work out their nearest corner read (their lists, then the triangles listed).
    uint32_t sampled[maxSamples];
    std::size_t position = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        // The draw times pointCount / 10 never exceeds pointCount / 10: the step is the stride
        // itself (below count, 1 for a stride of 0 unless a single point is left), and it takes
        // the position past the end at most once.
        const int stride = static_cast<int>(Random::aleaFloatZeroRange(static_cast<float>(pointCount / 10)));
        const std::size_t step = stride != 0 ? static_cast<std::size_t>(stride) : (count > 1 ? 1 : 0);
        position += step;
        if (position >= count) {
            position -= count;
        }
        sampled[s] = static_cast<uint32_t>(live.select(position));
        Platform::prefetch(&nodes[sampled[s]]);
    }
    // The value of every sample, and its list where the list is not held in its record: the one
    // chosen reads them next.
    for (std::size_t s = 0; s < samples; ++s) {
        Platform::prefetch(&values[sampled[s]]);
        if (nodes[sampled[s]].begin != inlineList) {
            Platform::prefetch(arena.data() + nodes[sampled[s]].begin);
        }
    }
    for (std::size_t s = 0; s < samples; ++s) {
        if (nodes[sampled[s]].nearest == unknown) {
            const uint32_t* listed = listBegin(sampled[s]);
            for (uint32_t e = 0; e < nodes[sampled[s]].size; ++e) {
                Platform::prefetch(&triangles[listed[e]]);
            }
        }
    }
    uint32_t best = none;
    float bestDistance = 0.0f;
    for (std::size_t s = 0; s < samples; ++s) {
        const float distance = nearestCorner(sampled[s]).distance;
        if (best == none || distance < bestDistance) {
            best = sampled[s];
            bestDistance = distance;
        }
    }
    return best;
}

bool DetailReducer::removePoint(uint32_t point) {
    const uint32_t nearest = nearestCorner(point).nearest;
    if (nearest == none) {
        Log() << "[Error] no nearest border point !";
        return false;
    }
    if (!isLive(nearest)) {
        Log() << "[Error] nearest border point not referenced in ShapeIndexed !";
        // A point that was live when the reduction began was removed by it.
        if (nearest < startCount || nodes[nearest].removedBefore) {
            Log() << "[information]the point has already been removed !";
        }
        return false;
    }
    // Both points' triangles, and the corners of the removed point's, are read from here on one
    // after the other: load them side by side.
    const uint32_t* chosenList = listBegin(point);
    const uint32_t* survivorList = listBegin(nearest);
    for (uint32_t e = 0; e < nodes[point].size; ++e) {
        Platform::prefetch(&triangles[chosenList[e]]);
    }
    for (uint32_t e = 0; e < nodes[nearest].size; ++e) {
        Platform::prefetch(&triangles[survivorList[e]]);
    }
    for (uint32_t e = 0; e < nodes[point].size; ++e) {
        for (const uint32_t corner : triangles[chosenList[e]].corner) {
            Platform::prefetch(&values[corner]);
        }
    }
    // The survivor moves before the triangles are relinked: replaceCenter and removeNode judge
    // them at the same positions.
    if (collapseToMiddle) {
        Point& survivor = values[nearest];
        const Point& gone = values[point];
        survivor = {(survivor.x + gone.x) * 0.5f, (survivor.y + gone.y) * 0.5f, (survivor.z + gone.z) * 0.5f,
                    (survivor.w + gone.w) * 0.5f};
        nodes[nearest].moved = true;
    }
    const std::size_t survivorTrianglesBefore = nodes[nearest].size;
    const bool relinked = replaceCenter(point, nearest);
    const std::size_t relinkedCount = nodes[nearest].size - survivorTrianglesBefore;
    const bool removedNode = removeNode(point);
    removeRelinkedDuplicates(nearest, relinkedCount);
    reviseNearestAround(point, nearest);
    return relinked && removedNode;
}

bool DetailReducer::replaceCenter(uint32_t point, uint32_t target) {
    bool replacedAll = true;
    for (uint32_t e = 0; e < nodes[point].size; ++e) {
        const uint32_t t = listBegin(point)[e];
        if (!replaceLinked(t, point, target)) {
            replacedAll = false;
        }
        forgetNearest(point);
        triangles[t].stillTriangle = isTriangle(t);
        if (triangles[t].stillTriangle) {
            recordInList(target, t);
        } else {
            // Its corners drop it from their lists when the node goes: load their nodes meanwhile.
            for (const uint32_t corner : triangles[t].corner) {
                Platform::prefetch(&nodes[corner]);
            }
        }
    }
    return replacedAll;
}

bool DetailReducer::replaceLinked(uint32_t triangle, uint32_t oldPoint, uint32_t newPoint) {
    Corners& t = triangles[triangle];
    if (t.owned) {
        Log() << "[warning] attempt to replace owned points by links in Triangle";
        return false;
    }
    for (uint32_t& corner : t.corner) {
        if (corner == oldPoint) {
            corner = newPoint;
            t.relinked = true;
            return true;
        }
    }
    Log() << "[warning] attempt to replace no existing linked point in Triangle";
    return false;
}

bool DetailReducer::isTriangle(uint32_t triangle) const {
    // A corner repeated is the same point.
    const uint32_t* c = triangles[triangle].corner;
    return c[0] != c[1] && c[1] != c[2] && c[0] != c[2] && !samePoint(values[c[0]], values[c[1]]) &&
           !samePoint(values[c[1]], values[c[2]]) && !samePoint(values[c[0]], values[c[2]]);
}

void DetailReducer::recordInList(uint32_t point, uint32_t triangle) {
    const Point& center = values[point];
    bool related = false;
    for (const uint32_t corner : triangles[triangle].corner) {
        const Point& v = values[corner];
        if (corner == point || (v.x == center.x && v.y == center.y && v.z == center.z && v.w == center.w)) {
            related = true;
            break;
        }
    }
    for (const uint32_t corner : triangles[triangle].corner) {
        related = related || samePoint(values[corner], center);
    }
    if (!related) {
        Log() << "[Warning] attempt to add not related triangle to shapenode !";
        return;
    }
    append(point, triangle);
    forgetNearest(point);
    nodes[point].listChanged = true;
}

void DetailReducer::dropFromList(uint32_t point, uint32_t triangle) {
    Node& node = nodes[point];
    uint32_t* begin = listBegin(point);
    uint32_t* end = std::remove(begin, begin + node.size, triangle);
    if (end != begin + node.size) {
        node.size = static_cast<uint32_t>(end - begin);
        node.listChanged = true;
    }
    // The triangle takes only its own corners out of the point's candidates. A remembered
    // corner that is none of them and is still live keeps its place: it came first among the
    // nearest, and the candidates before it were farther. (Around a collapse, the survivor's
    // move and the relinked corners are revised afterwards, by reviseNearestAround.)
    const uint32_t nearest = node.nearest;
    if (nearest == unknown) {
        return;
    }
    const uint32_t* c = triangles[triangle].corner;
    if (nearest == c[0] || nearest == c[1] || nearest == c[2] || !isLive(nearest)) {
        forgetNearest(point);
    }
}

bool DetailReducer::removeNode(uint32_t point) {
    live.erase(point);
    removed.push_back(point);
    Node& node = nodes[point];
    while (node.size > 0) {
        const uint32_t t = listBegin(point)[--node.size];
        forgetNearest(point);
        // replaceCenter judged each listed triangle after its last relink, and no corner or value
        // changed since.
        if (triangles[t].stillTriangle) {
            continue; // still a triangle, now around other points
        }
        removeTriangle(t);
        dropFromList(point, t);
    }
    return true;
}

void DetailReducer::removeTriangle(uint32_t triangle) {
    const uint32_t corners[3] = {triangles[triangle].corner[0], triangles[triangle].corner[1],
                                 triangles[triangle].corner[2]};
    for (int i = 0; i < 3; ++i) {
        if ((i > 0 && corners[i] == corners[0]) || (i > 1 && corners[i] == corners[1])) {
            continue; // each point once
        }
        if (isLive(corners[i])) {
            dropFromList(corners[i], triangle);
            if (nodes[corners[i]].size == 0) {
                removeNode(corners[i]);
            }
        }
    }
    triangles[triangle].alive = false;
}

void DetailReducer::removeRelinkedDuplicates(uint32_t survivor, std::size_t relinkedCount) {
    if (!isLive(survivor) || relinkedCount == 0) {
        return;
    }
    // The relinked triangles are the last ones the survivor lists. One whose corners are those
    // of a triangle listed before it lies on that triangle (a fin).
    duplicates.clear();
    const uint32_t* listed = listBegin(survivor);
    const std::size_t size = nodes[survivor].size;
    for (std::size_t i = size - std::min(relinkedCount, size); i < size; ++i) {
        const uint32_t* mine = triangles[listed[i]].corner;
        for (std::size_t j = 0; j < i; ++j) {
            const uint32_t* other = triangles[listed[j]].corner;
            if (listed[j] != listed[i] && std::all_of(mine, mine + 3, [other](uint32_t c) {
                    return c == other[0] || c == other[1] || c == other[2];
                })) {
                // A triangle listed twice by the survivor is still removed once.
                if (std::find(duplicates.begin(), duplicates.end(), listed[i]) == duplicates.end()) {
                    duplicates.push_back(listed[i]);
                }
                break;
            }
        }
    }
    for (const uint32_t t : duplicates) {
        removeTriangle(t);
    }
}

void DetailReducer::reviseNearestAround(uint32_t removedPoint, uint32_t survivor) {
    if (!isLive(survivor)) {
        return; // removed with its last triangle: its neighbours' lists changed and know it
    }
    // Each neighbour usually shares two triangles with the survivor: revise it once. Only the first
    // 32 corners are remembered as seen; in a crowded neighbourhood a corner revised twice forgets
    // what the first revision gave it. The corners seen hold this call's mark (16 bits per point:
    // the marks of a large shape mostly stay in cache, and are cleared once every 65,535 calls).
    constexpr std::size_t remembered = 32;
    std::size_t seenCount = 0;
    if (++seenMark == 0) {
        std::fill(seenMarks.begin(), seenMarks.end(), uint16_t{0});
        seenMark = 1;
    }
    uint16_t* const marked = seenMarks.data();
    // The neighbours' nodes and values load side by side before they are revised one by one.
    for (uint32_t e = 0; e < nodes[survivor].size; ++e) {
        for (const uint32_t corner : triangles[listBegin(survivor)[e]].corner) {
            Platform::prefetch(&nodes[corner]);
            Platform::prefetch(&values[corner]);
        }
    }
    // The survivor's own nearest corner is worked out on the way, while its list, triangles and
    // corners are read anyway: later, when a sample meets it, each would be a miss.
    const Point& center = values[survivor];
    NearestSearch search;
    for (uint32_t e = 0; e < nodes[survivor].size; ++e) {
        for (const uint32_t corner : triangles[listBegin(survivor)[e]].corner) {
            if (corner == survivor) {
                continue;
            }
            const Point& value = values[corner];
            search.offer(corner, value, center, squaredDistance3D(value, center));
            if (marked[corner] == seenMark) {
                continue;
            }
            if (seenCount < remembered) {
                marked[corner] = seenMark;
                ++seenCount;
            }
            if (isLive(corner)) {
                reviseNearest(corner, removedPoint, survivor);
            }
        }
    }
    nodes[survivor].nearest = search.found;
    nodes[survivor].distance = search.distance;
}

void DetailReducer::reviseNearest(uint32_t point, uint32_t removedPoint, uint32_t survivor) {
    Node& answer = nodes[point];
    if (answer.nearest == unknown) {
        return;
    }
    if (answer.nearest == removedPoint || answer.nearest == survivor) {
        forgetNearest(point);
        return;
    }
    // Every other corner stayed where it was: only the survivor can take the place of the
    // remembered corner, and only when it is no farther (the equality test, the expensive part,
    // only then). On an exact tie the list order decides, so work it out again.
    const Point& s = values[survivor];
    const Point& c = values[point];
    const float toSurvivor = distance3D(s, c);
    if (toSurvivor > answer.distance) {
        return;
    }
    if (samePoint(s, c)) {
        forgetNearest(point);
    } else if (toSurvivor < answer.distance) {
        answer.nearest = survivor;
        answer.distance = toSurvivor;
    } else if (toSurvivor == answer.distance) {
        forgetNearest(point);
    }
}

} // namespace korvum
