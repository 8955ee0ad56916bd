#include "geometry/PointsIndex.h"

namespace korvum {

namespace {
std::size_t lowestBit(std::size_t i) { return i & (~i + 1); }
} // namespace

ShapeNode* PointsIndex::add(std::unique_ptr<Vector4D> point) {
    auto node = std::make_unique<ShapeNode>(point.get());
    ShapeNode* added = node.get();
    slotOfPoint.assign(point.get(), slots.size());
    slots.push_back(Entry{std::move(point), std::move(node)});
    // Appending to a Fenwick tree: the new cell covers (n - lowbit(n), n].
    const std::size_t n = slots.size();
    counts.resize(n + 1, 0);
    counts[n] = static_cast<int32_t>(1 + prefixCount(n - 1) - prefixCount(n - lowestBit(n)));
    ++liveCount;
    return added;
}

ShapeNode* PointsIndex::find(const Vector4D* point) const {
    const std::size_t* slot = slotOfPoint.find(point);
    return slot == nullptr ? nullptr : slots[*slot].node.get();
}

PointsIndex::Entry PointsIndex::release(const Vector4D* point) {
    const std::size_t* slot = slotOfPoint.find(point);
    return slot == nullptr ? Entry{} : releaseSlot(point, *slot);
}

PointsIndex::Entry PointsIndex::release(const ShapeNode* node) {
    const std::size_t* slot = node == nullptr ? nullptr : slotOfPoint.find(node->getCenter());
    if (slot == nullptr || slots[*slot].node.get() != node) {
        return {};
    }
    return releaseSlot(node->getCenter(), *slot);
}

PointsIndex::Entry PointsIndex::releaseSlot(const Vector4D* point, std::size_t slot) {
    slotOfPoint.erase(point);
    Entry released = std::move(slots[slot]);
    addCount(slot, -1);
    --liveCount;
    if (slots.size() > 64 && liveCount < slots.size() / 2) {
        compact();
    }
    return released;
}

void PointsIndex::reserve(std::size_t points) {
    slots.reserve(points);
    counts.reserve(points + 1);
    slotOfPoint.reserve(points);
}

void PointsIndex::clear() {
    slots.clear();
    slotOfPoint.clear();
    counts.clear();
    liveCount = 0;
}

ShapeNode* PointsIndex::at(std::size_t rank) const {
    // Binary lifting: the largest prefix of slots holding at most `rank` live entries.
    std::size_t position = 0;
    std::size_t remaining = rank;
    std::size_t stepSize = 1;
    while (stepSize * 2 <= slots.size()) {
        stepSize *= 2;
    }
    for (; stepSize > 0; stepSize /= 2) {
        const std::size_t next = position + stepSize;
        if (next <= slots.size() && static_cast<std::size_t>(counts[next]) <= remaining) {
            position = next;
            remaining -= static_cast<std::size_t>(counts[next]);
        }
    }
    return position < slots.size() ? slots[position].node.get() : nullptr;
}

void PointsIndex::compact() {
    std::vector<Entry> live;
    live.reserve(liveCount);
    for (Entry& entry : slots) {
        if (entry.node) {
            slotOfPoint.assign(entry.point.get(), live.size());
            live.push_back(std::move(entry));
        }
    }
    slots = std::move(live);
    rebuildCounts();
}

void PointsIndex::rebuildCounts() {
    counts.assign(slots.size() + 1, 0);
    for (std::size_t i = 1; i <= slots.size(); ++i) {
        counts[i] += slots[i - 1].node ? 1 : 0;
        const std::size_t parent = i + lowestBit(i);
        if (parent <= slots.size()) {
            counts[parent] += counts[i];
        }
    }
}

void PointsIndex::addCount(std::size_t slot, int delta) {
    for (std::size_t i = slot + 1; i < counts.size(); i += lowestBit(i)) {
        counts[i] += delta;
    }
}

std::size_t PointsIndex::prefixCount(std::size_t slotCount) const {
    std::size_t sum = 0;
    for (std::size_t i = slotCount; i > 0; i -= lowestBit(i)) {
        sum += static_cast<std::size_t>(counts[i]);
    }
    return sum;
}

} // namespace korvum
