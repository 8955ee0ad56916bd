#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Vector4D.h"
#include "geometry/FlatHashMap.h"
#include "geometry/Octree.h"

namespace korvum {

class ShapeNode;

// The value lookup of an indexed shape's points: gives exactly the answers of an Octree into which
// every key was added in the same order, without paying for descents that cannot find anything.
//
// The octree is what decides which points are equal (Vector4D equality met on the descent), and an
// insertion order such as a mesh sorted along an axis makes it deep. But a point can only equal a
// key whose components are all within the relative tolerance of its own; a grid of those
// neighbourhoods tells when no key can possibly match. Such a point is new whatever the tree
// looks like, so its key is only queued; queued keys enter the tree, in their order, the first
// time a point that might match some key has to descend. Points bit-for-bit equal to a key are
// answered by a table: they would follow that key's path and stop at its node. Such a point lies
// in its key's neighbourhood, so the table too is only brought up to date for a point that
// might match.
class PointLookup {
public:
    PointLookup() = default;
    PointLookup(const PointLookup&) = delete;
    PointLookup& operator=(const PointLookup&) = delete;

    // The node of the key equal to p, or null.
    ShapeNode* find(const Vector4D& p);
    // The node slot of the key equal to p, or of the new key p (created set) for the caller to fill.
    ShapeNode*& findOrAdd(const Vector4D& p, bool& created) { return keys[findOrAddKey(p, created)].node; }
    // The same by number: keys are numbered 0, 1, ... in the order they were made.
    uint32_t findOrAddKey(const Vector4D& p, bool& created);
    const Vector4D& pointOfKey(uint32_t key) const { return keys[key].point; }
    ShapeNode*& nodeOfKey(uint32_t key) { return keys[key].node; }
    // Asks the processor to start loading the slot of the table of exact keys that a lookup of p
    // a few steps ahead reads first (a hint; nothing changes).
    void prefetch(const Vector4D& p) const {
        if (exactTableFirst()) {
            exactKeys.prefetch(bitsOf(p));
        }
    }
    void clear();
    void reserve(std::size_t keys);

    // Keys that entered the octree so far (the others wait in the queue).
    std::size_t getTreeKeyCount() const { return treeKeys; }

private:
    struct Key {
        Vector4D point;
        ShapeNode* node = nullptr;
    };
    struct Bits {
        uint32_t c[4];
        bool operator==(const Bits&) const = default;
    };
    struct BitsHash {
        uint64_t operator()(const Bits& b) const {
            return ((static_cast<uint64_t>(b.c[0]) << 32) | b.c[1]) ^
                   (((static_cast<uint64_t>(b.c[2]) << 32) | b.c[3]) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    using Cell = Bits; // one neighbourhood index per component

    // The cells a point's components lie in (first candidate of each) and the adjacent cells
    // that may hold equal components.
    struct Neighbourhood {
        bool finite = false;
        uint32_t candidates[4][2] = {};
        int counts[4] = {};
    };

    static Bits bitsOf(const Vector4D& p) {
        return Bits{{std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z),
                     std::bit_cast<uint32_t>(p.w)}};
    }
    static Neighbourhood neighbourhoodOf(const Vector4D& p);
    // Whether some key may equal the point; false is certain.
    bool mayMatch(const Neighbourhood& around);
    void addToGrid(const Neighbourhood& around);
    // The bit of a neighbourhood in gridBits, and setting it.
    std::size_t gridBitOf(const Cell& cell) const {
        return static_cast<std::size_t>((BitsHash{}(cell)*0x9E3779B97F4A7C15ull) >> gridBitShift);
    }
    bool hasGridBit(const Cell& cell) const {
        const std::size_t bit = gridBitOf(cell);
        return (gridBits[bit / 64] >> (bit % 64) & 1u) != 0;
    }
    void setGridBit(const Cell& cell) {
        const std::size_t bit = gridBitOf(cell);
        gridBits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    // Sizes gridBits for that many neighbourhoods and sets the bits of those in the grid.
    void resizeGridBits(std::size_t cells);
    // Puts the queued neighbourhoods into the grid.
    void flushGrid();
    // Puts the queued keys into the tree, in order.
    void flush();
    std::size_t append(const Vector4D& p, const Neighbourhood& around);
    // Puts the keys not yet in exactKeys there.
    void flushExact();
    // Whether the table of exact keys is asked before the neighbourhoods: once it has answered
    // more lookups than there are keys.
    bool exactTableFirst() const { return exactAnswers > keys.size(); }
    // The key bit-for-bit equal to p from the table, when the table is worth asking before the
    // neighbourhoods; otherwise null.
    const uint32_t* findExactFirst(const Vector4D& p);

    std::vector<Key> keys; // every key, in insertion order; the tree holds the first treeKeys
    std::size_t treeKeys = 0;
    Octree<uint32_t> tree; // values are positions in keys
    // The first exactKeyCount keys by their bits; the others are entered when a lookup needs the table.
    FlatHashMap<Bits, uint32_t, BitsHash> exactKeys;
    std::size_t exactKeyCount = 0;
    std::size_t exactAnswers = 0;               // lookups the table answered
    FlatHashMap<Cell, uint32_t, BitsHash> grid; // number of keys per neighbourhood
    // One bit per hash of a neighbourhood, set for those of the keys: a clear bit answers for a
    // neighbourhood without a probe of the grid, whose table outgrows the caches long before
    // these bits do. The neighbourhoods of new keys wait in a queue and enter the grid a batch
    // at a time, so that the loads of a batch overlap, or when a set bit needs the grid.
    std::vector<uint64_t> gridBits;
    unsigned gridBitShift = 64;
    std::vector<Cell> queuedCells;
    bool unusualKey = false; // a key with a non-finite component: only the tree can answer
};

} // namespace korvum
