#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Platform.h"
#include "foundation/Vector4D.h"
#include "geometry/FlatHashMap.h"
#include "geometry/ShapeNode.h"

namespace korvum {

// The shared points of an indexed shape and their nodes, which it owns, kept in the order
// the points were added. Each node knows its slot; the table from point identity to slot is
// made at the first lookup by identity and kept up to date from then on (loading a model and
// reducing its detail need none). Besides the lookup by point identity it answers "the entry at rank r"
// in O(log P), so that a walk can step any number of entries at once: removed entries leave
// holes, skipped with a bit per slot and a Fenwick tree of live counts per block of 64 slots
// (small enough to stay in cache).
class PointsIndex {
public:
    struct Entry {
        std::unique_ptr<Vector4D> point;
        std::unique_ptr<ShapeNode> node;
    };

    PointsIndex() = default;
    PointsIndex(const PointsIndex&) = delete;
    PointsIndex& operator=(const PointsIndex&) = delete;

    // Takes the point, makes its node and appends both at the end of the order.
    ShapeNode* add(std::unique_ptr<Vector4D> point);
    // The node of a point by identity (the point is never dereferenced); null when absent.
    ShapeNode* find(const Vector4D* point) const;
    // The slot of a point by identity, or absent.
    static constexpr std::size_t absent = ~std::size_t{0};
    std::size_t slotOf(const Vector4D* point) const;
    // Slots in use or left empty by removals since the last compaction.
    std::size_t slotCount() const { return slots.size(); }
    // Takes the entry of a point out of the index and hands it over; empty when absent.
    Entry release(const Vector4D* point);
    // The same for a node, which must be the one of its center; empty otherwise.
    Entry release(const ShapeNode* node);
    void clear();
    void reserve(std::size_t points);

    std::size_t size() const { return liveCount; }
    bool empty() const { return liveCount == 0; }
    // The node at position rank (0 <= rank < size()) in the order.
    ShapeNode* at(std::size_t rank) const;
    // The same in two steps: the slot at position rank, then the node in a slot.
    std::size_t slotAt(std::size_t rank) const;
    ShapeNode* nodeInSlot(std::size_t slot) const { return slots[slot].node.get(); }
    const Vector4D* pointInSlot(std::size_t slot) const { return slots[slot].point.get(); }
    // Asks the processor to start loading a slot (a hint; nothing changes).
    void prefetchSlot(std::size_t slot) const;

    // Calls f(slot, node) for every node in order.
    template <class F> void forEachSlot(F&& f) const {
        const std::size_t count = slots.size();
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (slot + ahead < count) {
                Platform::prefetch(slots[slot + ahead].node.get());
                Platform::prefetch(slots[slot + ahead].point.get());
            }
            if (slots[slot].node) {
                f(slot, slots[slot].node.get());
            }
        }
    }

    // Calls f(point) for every shared point in order, without going through the nodes.
    template <class F> void forEachPoint(F&& f) const {
        const std::size_t count = slots.size();
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (slot + ahead < count) {
                Platform::prefetch(slots[slot + ahead].point.get());
            }
            if (slots[slot].node) {
                f(slots[slot].point.get());
            }
        }
    }

    // Calls f(node) for every node in order.
    template <class F> void forEach(F&& f) const {
        forEachSlot([&f](std::size_t, ShapeNode* node) { f(node); });
    }

private:
    Entry releaseSlot(const Vector4D* point, std::size_t slot);
    // Makes the table from point identity to slot, unless it is there.
    void mapSlots() const;
    void compact();
    void rebuildCounts();
    void addCount(std::size_t block, int delta);
    std::size_t prefixCount(std::size_t blockCount) const;

    static constexpr std::size_t slotsPerBlock = 64;
    // The nodes and points lie apart from the slots: the walks ask for those of a few slots
    // ahead, so that their loads overlap.
    static constexpr std::size_t ahead = 8;

    std::vector<Entry> slots; // in order; removed entries are empty until the next compaction
    mutable FlatHashMap<const Vector4D*, uint32_t, PointerHash> slotOfPoint; // 16-byte entries
    mutable bool slotsMapped = false;
    std::vector<uint64_t> alive;    // one bit per slot
    std::vector<int32_t> counts{0}; // Fenwick tree of live slots per block, 1-based
    std::size_t liveCount = 0;
};

} // namespace korvum
