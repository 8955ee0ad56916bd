#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvum {

// The numbers 0 .. n-1, from which numbers can be taken out, answering "the number at rank r
// among those still in" in O(log n): a bit per number and a Fenwick tree of the counts per block
// of 64 numbers.
class RankedSet {
public:
    // All of 0 .. n-1 are in.
    explicit RankedSet(std::size_t n);

    std::size_t size() const { return count; }
    bool contains(std::size_t i) const {
        return i < bound && ((bits[i / perBlock] >> (i % perBlock)) & 1u) != 0;
    }
    // Takes i out; nothing happens when it is not in.
    void erase(std::size_t i);
    // The number at position rank (0 <= rank < size()) in increasing order.
    std::size_t select(std::size_t rank) const;

private:
    static constexpr std::size_t perBlock = 64;

    std::vector<uint64_t> bits;
    std::vector<int32_t> counts; // Fenwick tree over the blocks, 1-based
    std::size_t bound = 0;
    std::size_t count = 0;
    std::size_t highestStep = 0;
};

} // namespace korvum
