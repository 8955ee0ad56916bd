#include "geometry/ShapeIndexed.h"

#include <algorithm>
#include <span>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Platform.h"
#include "foundation/Random.h"
#include "geometry/DetailReducer.h"

namespace korvum {

ShapeIndexed::ShapeIndexed(const Shape& source, float factor) {
    // The merges of addTriangleAt, made in passes that each walk their arrays in order: the
    // corners' keys first, then the nodes in key order, then the links and the nodes' lists.
    // A node and its list are so written once each, one after another, instead of at every
    // corner around them wherever the triangle order leads.
    std::vector<uint32_t> valences;
    const std::vector<Triangle*> copies = copyTrianglesAndKeys(source, valences);
    linkCopies(copies, valences);
    reduceDetail(factor);
}

std::vector<Triangle*> ShapeIndexed::copyTrianglesAndKeys(const Shape& source,
                                                          std::vector<uint32_t>& valences) {
    const std::vector<const Triangle*> triangles(source.getTriangles().begin(), source.getTriangles().end());
    const std::size_t count = triangles.size();
    reserve(count / 2 + 3); // a closed mesh has about half as many points as triangles
    valences.reserve(count / 2 + 3);
    std::vector<Triangle*> copies;
    copies.reserve(count);
    // The source's triangles and points lie anywhere in memory and the lookups land anywhere in
    // their table: what the copy of a triangle reads first is asked for in stages ahead of it,
    // each stage reading what the one before loaded.
    for (std::size_t number = 0; number < count; ++number) {
        if (number + 24 < count) {
            Platform::prefetch(triangles[number + 24]);
        }
        if (number + 16 < count) {
            for (int i = 0; i < 3; ++i) {
                Platform::prefetch(triangles[number + 16]->getPoint(i));
            }
        }
        if (number + 8 < count) {
            for (int i = 0; i < 3; ++i) {
                pointsTree.prefetch(*triangles[number + 8]->getPoint(i));
            }
        }
        const Triangle* t = triangles[number];
        auto* copy = new Triangle(Triangle::WithoutPoints{}, t->getMaterial(), t->getPointNormal(0),
                                  t->getPointNormal(1), t->getPointNormal(2));
        copy->setTagged(t->isTagged());
        modelNormals = modelNormals || copy->hasNormals();
        appendTriangle(copy);
        copies.push_back(copy);
        for (int i = 0; i < 3; ++i) {
            bool created = false;
            const uint32_t key = pointsTree.findOrAddKey(*t->getPoint(i), created);
            if (created) {
                valences.push_back(0);
            }
            ++valences[key];
            cornerSlots.push_back(key);
        }
    }
    return copies;
}

void ShapeIndexed::linkCopies(const std::vector<Triangle*>& copies, const std::vector<uint32_t>& valences) {
    // A node per key, in key order: a key's number is its node's slot.
    const auto keyCount = static_cast<uint32_t>(valences.size());
    std::vector<Vector4D*> points(keyCount);
    for (uint32_t key = 0; key < keyCount; ++key) {
        ShapeNode* node = pointsIndex.add(std::make_unique<Vector4D>(pointsTree.pointOfKey(key)));
        node->setIndex(static_cast<int>(key));
        pointsTree.nodeOfKey(key) = node;
        points[key] = node->getCenter();
    }
    // Every node's list, side by side in key order: the triangles around the point in list
    // order, a triangle once per corner at the point.
    std::vector<uint32_t> listEnds(keyCount);
    uint32_t end = 0;
    for (uint32_t key = 0; key < keyCount; ++key) {
        listEnds[key] = end;
        end += valences[key];
    }
    std::vector<Triangle*> lists(cornerSlots.size());
    for (std::size_t corner = 0; corner < cornerSlots.size(); ++corner) {
        const uint32_t key = cornerSlots[corner];
        Triangle* copy = copies[corner / 3];
        copy->linkPoint(static_cast<int>(corner % 3), points[key]);
        lists[listEnds[key]++] = copy;
    }
    // The scatter left each list end where its list stops.
    const std::span<Triangle* const> all(lists);
    for (uint32_t key = 0; key < keyCount; ++key) {
        pointsIndex.nodeInSlot(key)->assignTriangles(
            all.subspan(listEnds[key] - valences[key], valences[key]));
    }
}

ShapeIndexed::~ShapeIndexed() {
    // The points go first; the triangles, destroyed by Shape, only forget their links.
    releasePointsIndex();
    pointsTree.clear();
}

void ShapeIndexed::reserve(std::size_t points) {
    pointsIndex.reserve(points);
    pointsTree.reserve(points);
    if (recordingCorners) {
        // A closed mesh has about two triangles per point.
        cornerSlots.reserve(cornerSlots.size() + 6 * points);
    }
}

void ShapeIndexed::dump() const {
    Shape::dump();
    Log() << "Nbre of points in ShapeIndexed: " << pointsIndex.size();
}

PointLookup& ShapeIndexed::lookupTree() const {
    if (pointsTreeStale) {
        // Rebuilt as Octree::add would: a point equal to an earlier one takes over its key.
        pointsTree.clear();
        pointsIndex.forEach([this](ShapeNode* node) {
            bool created = false;
            pointsTree.findOrAdd(*node->getCenter(), created) = node;
        });
        pointsTreeStale = false;
    }
    return pointsTree;
}

ShapeNode* ShapeIndexed::getPointDataByValue(const Vector4D& v) const {
    return lookupTree().find(v);
}

bool ShapeIndexed::hasTriangle(const Triangle& t) const {
    const ShapeNode* node = getPointDataByValue(*t.getPoint(0));
    return node != nullptr && node->hasTriangle(t);
}

void ShapeIndexed::addTriangle(Triangle* t) {
    if (t == nullptr || containsTriangle(t)) {
        return;
    }
    if (!t->isOwned()) {
        // Linked to points that are not ours: start from copies of their values.
        for (int i = 0; i < 3; ++i) {
            t->linkPoint(i, new Vector4D(*t->getPoint(i)));
        }
        t->setOwned(true);
    }
    lookupTree();
    indexesComputed = false;
    t->setOwned(false);
    ShapeNode* nodes[3];
    for (int i = 0; i < 3; ++i) {
        Vector4D* point = t->getPoint(i);
        bool isNew = false;
        ShapeNode*& node = pointsTree.findOrAdd(*point, isNew);
        if (isNew) {
            node = pointsIndex.add(std::unique_ptr<Vector4D>(point));
            node->setIndex(static_cast<int>(pointsIndex.slotCount() - 1));
            node->addTriangle(t);
        } else {
            if (!node->addTriangle(t)) {
                stopRecordingCorners();
            }
            t->linkPoint(i, node->getCenter());
            delete point;
        }
        nodes[i] = node;
    }
    recordCorners(nodes, t);
    appendTriangle(t);
}

void ShapeIndexed::recordCorners(ShapeNode* const nodes[3], const Triangle* t) {
    if (!recordingCorners) {
        return;
    }
    modelNormals = modelNormals || t->hasNormals();
    for (int i = 0; i < 3; ++i) {
        cornerSlots.push_back(static_cast<uint32_t>(nodes[i]->getIndex()));
    }
}

void ShapeIndexed::stopRecordingCorners() {
    recordingCorners = false;
    std::vector<uint32_t>().swap(cornerSlots);
}

void ShapeIndexed::addTriangleAt(Triangle* t, const Vector4D& a, const Vector4D& b, const Vector4D& c) {
    const Vector4D* corners[3] = {&a, &b, &c};
    ShapeNode* nodes[3] = {nullptr, nullptr, nullptr};
    addTriangleAt(t, corners, nodes);
}

void ShapeIndexed::addTriangleAt(Triangle* t, const Vector4D* const corners[3], ShapeNode* nodes[3]) {
    lookupTree();
    indexesComputed = false;
    // All three lookups before the links, so that the loads of one corner overlap those of the next.
    for (int i = 0; i < 3; ++i) {
        if (nodes[i] == nullptr) {
            bool isNew = false;
            ShapeNode*& found = pointsTree.findOrAdd(*corners[i], isNew);
            if (isNew) {
                found = pointsIndex.add(std::make_unique<Vector4D>(*corners[i]));
                found->setIndex(static_cast<int>(pointsIndex.slotCount() - 1));
            }
            nodes[i] = found;
        }
    }
    for (int i = 0; i < 3; ++i) {
        t->linkPoint(i, nodes[i]->getCenter());
        nodes[i]->addLinkedTriangle(t);
    }
    recordCorners(nodes, t);
    appendTriangle(t);
}

bool ShapeIndexed::removeTriangle(Triangle* t) {
    if (t == nullptr) {
        return false;
    }
    indexesComputed = false;
    stopRecordingCorners();
    Vector4D* corners[3] = {t->getPoint(0), t->getPoint(1), t->getPoint(2)};
    for (int i = 0; i < 3; ++i) {
        if (corners[i] == nullptr || (i > 0 && corners[i] == corners[0]) ||
            (i > 1 && corners[i] == corners[1])) {
            continue; // each shared point once
        }
        if (ShapeNode* node = pointsIndex.find(corners[i])) {
            node->removeTriangle(t);
            if (node->isEmpty()) {
                removeNode(node);
            }
        }
    }
    return unlinkTriangle(t);
}

void ShapeIndexed::transform(const Matrix4D& m) {
    pointsIndex.forEach([&m](ShapeNode* node) {
        *node->getCenter() *= m;
        node->forgetNearest();
    });
    // The keys are the old values: the next lookup rebuilds the tree, whose memory goes now.
    pointsTree.clear();
    pointsTreeStale = true;
}

void ShapeIndexed::clear() {
    releasePointsIndex();
    pointsTree.clear();
    pointsTreeStale = false;
    removedPoints.clear();
    indexesComputed = false;
    Shape::clear();
    // Empty again: every triangle from now on is an addition.
    recordingCorners = true;
    unlinksWhenRecordingBegan = getUnlinkCount();
    modelNormals = false;
}

void ShapeIndexed::releasePointsIndex() {
    pointsIndex.clear();
    pointsTreeStale = true;
    stopRecordingCorners();
}

bool ShapeIndexed::getLimits(Vector4D& min, Vector4D& max) const {
    if (pointsIndex.empty()) {
        return false;
    }
    bool first = true;
    pointsIndex.forEachPoint([&](const Vector4D* point) {
        if (first) {
            min = *point;
            max = *point;
            first = false;
        } else {
            min.minimize(*point);
            max.maximize(*point);
        }
    });
    min.w = 1.0f;
    max.w = 1.0f;
    return true;
}

bool ShapeIndexed::getMinPointY(Vector4D& point) const {
    if (pointsIndex.empty()) {
        return false;
    }
    const Vector4D* lowest = nullptr;
    pointsIndex.forEachPoint([&lowest](const Vector4D* point) {
        if (lowest == nullptr || point->y < lowest->y) {
            lowest = point;
        }
    });
    point = *lowest;
    point.w = 1.0f;
    return true;
}

void ShapeIndexed::computeIndexes() {
    if (indexesComputed) {
        return;
    }
    if (cornersRecorded() && !modelNormals) {
        computeNormalsFromCorners();
        indexesComputed = true;
        return;
    }
    int next = 0;
    pointsIndex.forEach([&next](ShapeNode* node) {
        node->setIndex(next++);
        node->computeNormal();
    });
    indexesComputed = true;
}

void ShapeIndexed::computeNormalsFromCorners() {
    // Each node lists the triangles at its corners in list order, so adding each unit face
    // normal to the sums of its corners in list order gives every node its own sum.
    struct Sum {
        Vector4D normals;
        uint32_t count = 0;
    };
    std::vector<Sum> sums(pointsIndex.slotCount());
    // The corners name points all over the shape: those of a few triangles ahead are asked for.
    constexpr std::size_t ahead = 3 * 8;
    for (std::size_t corner = 0; corner < cornerSlots.size(); corner += 3) {
        if (corner + ahead < cornerSlots.size()) {
            for (std::size_t i = 0; i < 3; ++i) {
                const uint32_t later = cornerSlots[corner + ahead + i];
                Platform::prefetch(pointsIndex.pointInSlot(later));
                Platform::prefetch(&sums[later]);
            }
        }
        const uint32_t* slots = &cornerSlots[corner];
        Vector4D face =
            Triangle::faceNormal(*pointsIndex.pointInSlot(slots[0]), *pointsIndex.pointInSlot(slots[1]),
                                 *pointsIndex.pointInSlot(slots[2]));
        face.normalize3D();
        for (int i = 0; i < 3; ++i) {
            sums[slots[i]].normals += face;
            ++sums[slots[i]].count;
        }
    }
    pointsIndex.forEachSlot([&sums](std::size_t slot, ShapeNode* node) {
        node->setIndex(static_cast<int>(slot));
        node->setMeanNormal(sums[slot].normals, sums[slot].count);
    });
}

void ShapeIndexed::writeCornerIndexes(uint32_t* out) const {
    if (cornersRecorded()) {
        // Only additions so far: the slots are the indexes.
        std::copy(cornerSlots.begin(), cornerSlots.end(), out);
        return;
    }
    // The index of each slot in one pass over the nodes, so that a corner costs one table lookup.
    std::vector<uint32_t> indexOfSlot(pointsIndex.slotCount(), 0);
    pointsIndex.forEachSlot([&indexOfSlot](std::size_t slot, const ShapeNode* node) {
        indexOfSlot[slot] = static_cast<uint32_t>(node->getIndex());
    });
    for (const Triangle* t : getTriangles()) {
        for (int k = 0; k < 3; ++k) {
            const std::size_t slot = pointsIndex.slotOf(t->getPoint(k));
            *out++ = slot == PointsIndex::absent ? 0 : indexOfSlot[slot];
        }
    }
}

bool ShapeIndexed::reduceDetail(float factor) {
    if (factor <= 0.0f || factor >= 1.0f) {
        return false;
    }
    const auto target = static_cast<std::size_t>(factor * static_cast<float>(pointsIndex.size()));
    if (target >= pointsIndex.size() || target == 0) {
        return false;
    }
    // The collapses run on a compact copy held in arrays; the shape takes over the outcome.
    ReductionCopy copy = copyForReduction();
    stopRecordingCorners();
    const bool reached = copy.reducer->reduce(target);
    takeOverReduction(copy);
    pointsTree.clear(); // keys of removed and moved points: rebuilt at the next lookup
    pointsTreeStale = true;
    return reached;
}

ShapeIndexed::ReductionCopy ShapeIndexed::copyForReduction() const {
    ReductionCopy copy;
    const std::size_t pointCount = pointsIndex.size();
    copy.reducer = std::make_unique<DetailReducer>(pointCount, getTriangleCount(), collapseToMiddle);
    DetailReducer& reducer = *copy.reducer;
    copy.nodes.reserve(pointCount);
    copy.points.reserve(pointCount);
    std::vector<uint32_t> numberOfSlot(pointsIndex.slotCount(), DetailReducer::none);
    std::vector<uint32_t> knowingNearest; // the points whose nodes remember their nearest corner
    pointsIndex.forEachSlot([&](std::size_t slot, ShapeNode* node) {
        const uint32_t point = reducer.addPoint(*node->getCenter());
        reducer.reserveList(point, node->getTriangles().size());
        if (node->knowsNearest()) {
            knowingNearest.push_back(point);
        }
        numberOfSlot[slot] = point;
        copy.nodes.push_back(node);
        copy.points.push_back(node->getCenter());
    });
    // Triangles are numbered in list order. A node lists the triangles that have its point as a
    // corner in the order they were added, so the lists are made from the corners (their slots
    // as recorded while the shape only grew, else looked up); a node whose list reads otherwise
    // (reordered by an earlier reduction, or naming a triangle by a corner of equal value) gets
    // its own list through a table by triangle. (Each triangle is loaded a few steps ahead.)
    const bool recorded = cornersRecorded();
    copy.triangles.assign(getTriangles().begin(), getTriangles().end());
    constexpr std::size_t ahead = 8;
    for (std::size_t number = 0; number < copy.triangles.size(); ++number) {
        if (number + ahead < copy.triangles.size()) {
            Platform::prefetch(copy.triangles[number + ahead]);
            if (recorded) {
                for (int i = 0; i < 3; ++i) {
                    const std::size_t slot = cornerSlots[3 * (number + ahead) + i];
                    if (slot != PointsIndex::absent) {
                        reducer.prefetchList(numberOfSlot[slot]);
                    }
                }
            }
        }
        const Triangle* t = copy.triangles[number];
        reducer.addTriangle(t->isOwned());
        for (int i = 0; i < 3; ++i) {
            const std::size_t slot =
                recorded ? cornerSlots[3 * number + i] : pointsIndex.slotOf(t->getPoint(i));
            if (slot != PointsIndex::absent) {
                reducer.listCorner(static_cast<uint32_t>(number), i, numberOfSlot[slot]);
            }
        }
    }
    FlatHashMap<const Triangle*, uint32_t, PointerHash> numberOf;
    for (uint32_t point = 0; point < pointCount && !recorded; ++point) {
        const std::vector<Triangle*>& listed = copy.nodes[point]->getTriangles();
        const std::span<const uint32_t> made = reducer.listOf(point);
        if (made.size() == listed.size() &&
            std::equal(made.begin(), made.end(), listed.begin(),
                       [&copy](uint32_t number, const Triangle* t) { return copy.triangles[number] == t; })) {
            continue;
        }
        if (numberOf.empty()) {
            numberOf.reserve(copy.triangles.size());
            for (uint32_t number = 0; number < copy.triangles.size(); ++number) {
                numberOf.assign(copy.triangles[number], number);
            }
        }
        reducer.reserveList(point, listed.size());
        for (Triangle* t : listed) {
            bool unknown = false;
            uint32_t& number = numberOf.findOrInsert(t, unknown);
            if (unknown) {
                // Listed by a node but not the shape's: taken over all the same.
                number = reducer.addTriangle(t->isOwned());
                copy.triangles.push_back(t);
            }
            reducer.list(point, number);
        }
    }
    // Corners that are no live point, and the nearest corners nodes remember.
    FlatHashMap<const Vector4D*, uint32_t, PointerHash> outsideNumbers;
    auto numberOfPoint = [&](Vector4D* p, bool readValue) {
        const std::size_t slot = pointsIndex.slotOf(p);
        if (slot != PointsIndex::absent) {
            return numberOfSlot[slot];
        }
        if (const uint32_t* known = outsideNumbers.find(p)) {
            return *known;
        }
        // Removed points are never read, only compared.
        const uint32_t number = reducer.addOutsidePoint(readValue ? *p : Vector4D(), isRemoved(p));
        outsideNumbers.assign(p, number);
        copy.points.push_back(p);
        return number;
    };
    for (uint32_t t = 0; t < copy.triangles.size(); ++t) {
        for (int i = 0; i < 3; ++i) {
            if (reducer.corner(t, i) == DetailReducer::none) {
                reducer.setCorner(t, i, numberOfPoint(copy.triangles[t]->getPoint(i), true));
            }
        }
    }
    for (const uint32_t point : knowingNearest) {
        const ShapeNode* node = copy.nodes[point];
        DetailReducer::Nearest remembered;
        remembered.known = true;
        if (Vector4D* nearest = node->getMinDistancePointExcluded(node->getCenter(), remembered.distance)) {
            remembered.point = numberOfPoint(nearest, false);
        }
        reducer.remember(point, remembered);
    }
    return copy;
}

void ShapeIndexed::takeOverReduction(ReductionCopy& copy) {
    const DetailReducer& reducer = *copy.reducer;
    // The nodes, points and triangles are visited in the order of the copy, which is about that
    // of memory, each loaded a few steps ahead.
    constexpr uint32_t ahead = 8;
    const auto pointCount = static_cast<uint32_t>(copy.nodes.size());
    std::vector<Triangle*> listed;
    for (uint32_t point = 0; point < pointCount; ++point) {
        if (point + ahead < pointCount && reducer.isLive(point + ahead)) {
            Platform::prefetch(copy.nodes[point + ahead]);
            Platform::prefetch(copy.points[point + ahead]);
        }
        if (!reducer.isLive(point)) {
            continue;
        }
        ShapeNode* node = copy.nodes[point];
        if (reducer.hasMoved(point)) {
            *node->getCenter() = reducer.value(point);
        }
        if (reducer.hasListChanged(point)) {
            const std::span<const uint32_t> numbers = reducer.listOf(point);
            listed.resize(numbers.size());
            std::transform(numbers.begin(), numbers.end(), listed.begin(),
                           [&copy](uint32_t t) { return copy.triangles[t]; });
            node->assignTriangles(listed);
        }
        const DetailReducer::Nearest nearest = reducer.nearestOf(point);
        if (nearest.known) {
            node->rememberNearest(nearest.point == DetailReducer::none ? nullptr : copy.points[nearest.point],
                                  nearest.distance);
        } else {
            node->forgetNearest();
        }
    }
    const auto triangleCount = static_cast<uint32_t>(copy.triangles.size());
    for (uint32_t t = 0; t < triangleCount; ++t) {
        if (t + ahead < triangleCount && reducer.wasRelinked(t + ahead) && reducer.isAlive(t + ahead)) {
            Platform::prefetch(copy.triangles[t + ahead]);
        }
        if (reducer.wasRelinked(t) && reducer.isAlive(t)) {
            for (int i = 0; i < 3; ++i) {
                copy.triangles[t]->linkPoint(i, copy.points[reducer.corner(t, i)]);
            }
        }
    }
    removedPoints.reserve(removedPoints.size() + reducer.removalOrder().size());
    for (const uint32_t point : reducer.removalOrder()) {
        removedPoints.push_back(copy.points[point]);
    }
    // Nothing refers to the removed nodes and points or to the destroyed triangles any more
    // (only the identities of the removed points keep the order of their removal).
    for (uint32_t point = 0; point < pointCount; ++point) {
        if (point + ahead < pointCount && !reducer.isLive(point + ahead)) {
            Platform::prefetch(copy.nodes[point + ahead]);
            Platform::prefetch(copy.points[point + ahead]);
        }
        if (!reducer.isLive(point)) {
            pointsIndex.release(copy.nodes[point]);
        }
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        if (t + ahead < triangleCount && !reducer.isAlive(t + ahead)) {
            Platform::prefetch(copy.triangles[t + ahead]);
        }
        if (!reducer.isAlive(t)) {
            unlinkTriangle(copy.triangles[t]);
            delete copy.triangles[t];
        }
    }
    if (!reducer.removalOrder().empty()) {
        indexesComputed = false;
    }
}

void ShapeIndexed::destroyDeferred() {
    deferred.clear();
    retiredPoints.clear();
}

Vector4D* ShapeIndexed::chooseMinDeviationPoint() {
    const std::size_t count = pointsIndex.size();
    if (count == 0) {
        return nullptr;
    }
    constexpr std::size_t maxSamples = 10;
    const std::size_t samples = count >= maxSamples ? maxSamples : count;
    const int pointCount = static_cast<int>(count);
    // The positions depend on the draws only: find them all first, so that the entries and then
    // the nodes load side by side instead of one after the other.
    std::size_t slots[maxSamples];
    std::size_t position = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        const int stride = static_cast<int>(Random::aleaFloatZeroRange(static_cast<float>(pointCount / 10)));
        const int step = stride == 0 ? 1 % pointCount : stride % pointCount;
        moveIteratorAtDistance(position, step);
        slots[s] = pointsIndex.slotAt(position);
        pointsIndex.prefetchSlot(slots[s]);
    }
    ShapeNode* nodes[maxSamples];
    for (std::size_t s = 0; s < samples; ++s) {
        nodes[s] = pointsIndex.nodeInSlot(slots[s]);
        Platform::prefetch(nodes[s]);
    }
    ShapeNode* best = nullptr;
    float bestDistance = 0.0f;
    for (std::size_t s = 0; s < samples; ++s) {
        ShapeNode* node = nodes[s];
        float distance = 0.0f;
        node->getMinDistancePointExcluded(node->getCenter(), distance);
        if (best == nullptr || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    return best->getCenter();
}

void ShapeIndexed::moveIteratorAtDistance(std::size_t& position, int step) const {
    if (step < 0) {
        Log() << "[Error] step<0 in iterator move for Shape Indexed";
        return;
    }
    const std::size_t count = pointsIndex.size();
    if (count == 0) {
        return;
    }
    if (position >= count) {
        position = 0; // past the end: back to the first entry
    }
    position = (position + static_cast<std::size_t>(step) % count) % count;
}

bool ShapeIndexed::removePointRaw(Vector4D* p) {
    ShapeNode* node = pointsIndex.find(p);
    if (node == nullptr) {
        Log() << "[Warning] attempt to remove not referenced point for ShapeIndexed !";
        return false;
    }
    float distance = 0.0f;
    Vector4D* nearest = node->getMinDistancePointExcluded(node->getCenter(), distance);
    if (nearest == nullptr) {
        Log() << "[Error] no nearest border point !";
        return false;
    }
    ShapeNode* survivor = pointsIndex.find(nearest);
    if (survivor == nullptr) {
        Log() << "[Error] nearest border point not referenced in ShapeIndexed !";
        if (isRemoved(nearest)) {
            Log() << "[information]the point has already been removed !";
        }
        return false;
    }
    // The survivor moves before the triangles are relinked: replaceCenter (which records the
    // triangles that are still triangles) and removeNode (which destroys the others) must judge
    // them at the same positions, or a triangle that only the move made whole again would stay in
    // the shape without being recorded by the survivor's node.
    stopRecordingCorners();
    if (collapseToMiddle) {
        *nearest = (*nearest + *p) * 0.5f;
    }
    const std::size_t survivorTrianglesBefore = survivor->getTriangles().size();
    const bool relinked = node->replaceCenter(nearest, survivor);
    const std::size_t relinkedCount = survivor->getTriangles().size() - survivorTrianglesBefore;
    pointsTreeStale = true;
    const bool removed = removeNode(node);
    removeRelinkedDuplicates(nearest, relinkedCount);
    reviseNearestAround(p, nearest);
    return relinked && removed;
}

namespace {
bool sameCorners(const Triangle* a, const Triangle* b) {
    const Vector4D* corners[3] = {a->getPoint(0), a->getPoint(1), a->getPoint(2)};
    for (int i = 0; i < 3; ++i) {
        const Vector4D* other = b->getPoint(i);
        if (other != corners[0] && other != corners[1] && other != corners[2]) {
            return false;
        }
    }
    return true;
}
} // namespace

void ShapeIndexed::removeRelinkedDuplicates(Vector4D* survivor, std::size_t relinkedCount) {
    ShapeNode* around = pointsIndex.find(survivor);
    if (around == nullptr || relinkedCount == 0) {
        return;
    }
    // The relinked triangles are the last ones the survivor lists (what removeNode took away
    // were degenerate triangles, listed before them). One whose corners are those of a triangle
    // listed before it lies on that triangle: collapsing an edge whose two ends share a neighbour
    // of three edges turns that neighbour's third triangle onto the one across (a fin).
    std::vector<Triangle*> duplicates;
    const std::vector<Triangle*>& listed = around->getTriangles();
    for (std::size_t i = listed.size() - std::min(relinkedCount, listed.size()); i < listed.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (listed[j] != listed[i] && sameCorners(listed[j], listed[i])) {
                // A triangle listed twice by the survivor is still removed (and freed) once.
                if (std::find(duplicates.begin(), duplicates.end(), listed[i]) == duplicates.end()) {
                    duplicates.push_back(listed[i]);
                }
                break;
            }
        }
    }
    for (Triangle* t : duplicates) {
        ++removalDepth;
        removeTriangle(t);
        --removalDepth;
        deferred.emplace_back(t);
    }
    if (!duplicates.empty() && removalDepth == 0) {
        destroyDeferred();
    }
}

void ShapeIndexed::reviseNearestAround(const Vector4D* removed, Vector4D* survivor) {
    ShapeNode* around = pointsIndex.find(survivor);
    if (around == nullptr) {
        return; // removed with its last triangle: its neighbours' lists changed and know it
    }
    around->forgetNearest();
    // Each neighbour usually shares two triangles with the survivor: revise it once (revising
    // twice would do no harm, so a crowded neighbourhood simply stops remembering).
    constexpr std::size_t remembered = 32;
    const Vector4D* seen[remembered];
    std::size_t seenCount = 0;
    for (const Triangle* t : around->getTriangles()) {
        for (int i = 0; i < 3; ++i) {
            const Vector4D* corner = t->getPoint(i);
            if (corner == survivor || std::find(seen, seen + seenCount, corner) != seen + seenCount) {
                continue;
            }
            if (seenCount < remembered) {
                seen[seenCount++] = corner;
            }
            if (ShapeNode* neighbour = pointsIndex.find(corner)) {
                neighbour->reviseNearest(removed, survivor);
            }
        }
    }
}

bool ShapeIndexed::removeNode(ShapeNode* n) {
    // Holding the entry keeps the point and the node alive until the triangles are sorted out.
    PointsIndex::Entry entry = pointsIndex.release(n);
    if (!entry.node) {
        Log() << "[Error] node point being removed not consistent for ShapeIndexed !";
        return false;
    }
    removedPoints.push_back(entry.point.get());
    indexesComputed = false;
    pointsTreeStale = true;
    stopRecordingCorners();
    // Removing a degenerate triangle can empty and remove other nodes while triangles still
    // waiting in this list refer to their points (degenerate ones, which the collapse did not
    // record there). So nothing removed is freed before the outermost removal is over.
    ++removalDepth;
    while (Triangle* t = n->popLastTriangle()) {
        if (t->isTriangle()) {
            continue; // still a triangle, now around other points
        }
        removeTriangle(t);
        n->removeTriangle(t);
        deferred.emplace_back(t);
    }
    --removalDepth;
    retiredPoints.push_back(std::move(entry.point));
    deferred.push_back(std::move(entry.node));
    if (removalDepth == 0) {
        destroyDeferred();
    }
    return true;
}

} // namespace korvum
