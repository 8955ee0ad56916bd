#include "geometry/PointsIndex.h"

#include <bit>

#include "foundation/Platform.h"

namespace korvum {

namespace {
std::size_t lowestBit(std::size_t i) {
    return i & (~i + 1);
}
} // namespace

ShapeNode* PointsIndex::add(std::unique_ptr<Vector4D> point) {
    auto node = std::make_unique<ShapeNode>(point.get());
    ShapeNode* added = node.get();
    const std::size_t slot = slots.size();
    slotOfPoint.assign(point.get(), static_cast<uint32_t>(slot));
    slots.push_back(Entry{std::move(point), std::move(node)});
    if (slot % slotsPerBlock == 0) {
        // A new block: append its Fenwick cell, which covers blocks (n - lowbit(n), n].
        alive.push_back(0);
        const std::size_t n = alive.size();
        counts.push_back(static_cast<int32_t>(prefixCount(n - 1) - prefixCount(n - lowestBit(n))));
    }
    alive[slot / slotsPerBlock] |= uint64_t{1} << (slot % slotsPerBlock);
    addCount(slot / slotsPerBlock, 1);
    ++liveCount;
    return added;
}

ShapeNode* PointsIndex::find(const Vector4D* point) const {
    const uint32_t* slot = slotOfPoint.find(point);
    return slot == nullptr ? nullptr : slots[*slot].node.get();
}

std::size_t PointsIndex::slotOf(const Vector4D* point) const {
    const uint32_t* slot = slotOfPoint.find(point);
    return slot == nullptr ? absent : *slot;
}

PointsIndex::Entry PointsIndex::release(const Vector4D* point) {
    const uint32_t* slot = slotOfPoint.find(point);
    return slot == nullptr ? Entry{} : releaseSlot(point, *slot);
}

PointsIndex::Entry PointsIndex::release(const ShapeNode* node) {
    const uint32_t* slot = node == nullptr ? nullptr : slotOfPoint.find(node->getCenter());
    if (slot == nullptr || slots[*slot].node.get() != node) {
        return {};
    }
    return releaseSlot(node->getCenter(), *slot);
}

PointsIndex::Entry PointsIndex::releaseSlot(const Vector4D* point, std::size_t slot) {
    slotOfPoint.erase(point);
    Entry released = std::move(slots[slot]);
    alive[slot / slotsPerBlock] &= ~(uint64_t{1} << (slot % slotsPerBlock));
    addCount(slot / slotsPerBlock, -1);
    --liveCount;
    if (slots.size() > 64 && liveCount < slots.size() / 2) {
        compact();
    }
    return released;
}

void PointsIndex::reserve(std::size_t points) {
    slots.reserve(points);
    alive.reserve(points / slotsPerBlock + 1);
    counts.reserve(points / slotsPerBlock + 2);
    slotOfPoint.reserve(points);
}

void PointsIndex::clear() {
    slots.clear();
    slotOfPoint.clear();
    alive.clear();
    counts.assign(1, 0);
    liveCount = 0;
}

ShapeNode* PointsIndex::at(std::size_t rank) const {
    return rank < liveCount ? slots[slotAt(rank)].node.get() : nullptr;
}

void PointsIndex::prefetchSlot(std::size_t slot) const {
    Platform::prefetch(&slots[slot]);
}

std::size_t PointsIndex::slotAt(std::size_t rank) const {
    // Binary lifting over the blocks: the largest run of whole blocks holding at most `rank` entries.
    std::size_t block = 0;
    std::size_t remaining = rank;
    std::size_t stepSize = 1;
    while (stepSize * 2 <= alive.size()) {
        stepSize *= 2;
    }
    for (; stepSize > 0; stepSize /= 2) {
        const std::size_t next = block + stepSize;
        if (next <= alive.size() && static_cast<std::size_t>(counts[next]) <= remaining) {
            block = next;
            remaining -= static_cast<std::size_t>(counts[next]);
        }
    }
    // Then the remaining-th live slot of that block: whole bytes first, then bit by bit.
    uint64_t bits = alive[block];
    std::size_t offset = 0;
    for (auto inByte = static_cast<std::size_t>(std::popcount(bits & 0xFFu)); remaining >= inByte;
         inByte = static_cast<std::size_t>(std::popcount(bits & 0xFFu))) {
        remaining -= inByte;
        bits >>= 8;
        offset += 8;
    }
    for (; remaining > 0; --remaining) {
        bits &= bits - 1;
    }
    return block * slotsPerBlock + offset + static_cast<std::size_t>(std::countr_zero(bits));
}

void PointsIndex::compact() {
    std::vector<Entry> live;
    live.reserve(liveCount);
    for (Entry& entry : slots) {
        if (entry.node) {
            slotOfPoint.assign(entry.point.get(), static_cast<uint32_t>(live.size()));
            live.push_back(std::move(entry));
        }
    }
    slots = std::move(live);
    rebuildCounts();
}

void PointsIndex::rebuildCounts() {
    const std::size_t blocks = (slots.size() + slotsPerBlock - 1) / slotsPerBlock;
    alive.assign(blocks, 0);
    counts.assign(blocks + 1, 0);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].node) {
            alive[slot / slotsPerBlock] |= uint64_t{1} << (slot % slotsPerBlock);
            ++counts[slot / slotsPerBlock + 1];
        }
    }
    for (std::size_t i = 1; i <= blocks; ++i) {
        const std::size_t parent = i + lowestBit(i);
        if (parent <= blocks) {
            counts[parent] += counts[i];
        }
    }
}

void PointsIndex::addCount(std::size_t block, int delta) {
    for (std::size_t i = block + 1; i < counts.size(); i += lowestBit(i)) {
        counts[i] += delta;
    }
}

std::size_t PointsIndex::prefixCount(std::size_t blockCount) const {
    std::size_t sum = 0;
    for (std::size_t i = blockCount; i > 0; i -= lowestBit(i)) {
        sum += static_cast<std::size_t>(counts[i]);
    }
    return sum;
}

} // namespace korvum
